#pragma once

#include <string>
#include <string_view>

// Puts `bytes` under the file name `path` in one step. They are written whole into a new file
// of this process's own, created exclusively under a unique name in the same directory, which
// is then renamed onto `path`. Whatever `path` was (a symbolic link, a FIFO, a device, another
// user's file) is replaced, never opened, and a reader sees either the old file or the whole
// new one. The new file gets the mode any newly created file gets (0666 less the umask).
//
// Throws std::system_error whose code says why; the temporary file is removed by then.
void ReplaceFile(const std::string& path, std::string_view bytes);
