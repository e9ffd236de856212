#pragma once

// The MBROLA player library: speaks phonemes through the mbrola engine and ALSA.
//
// Call from one thread. MBR_SetDatabase must succeed before MBR_Play; MBR_MBRUnload forgets
// the voice again. A failing call leaves one sentence for MBR_LastError, kept until the next
// failure or MBR_MBRUnload.
//
// Settings, read by MBR_Play from the environment (empty counts as unset):
//   MBRPLAY_DEVICE      ALSA playback device, "default" when unset ("null" discards).
//   MBRPLAY_WAV         write the speech to this WAV file (16-bit mono PCM) instead;
//                       the sound device is then not opened at all.
//   MBRPLAY_VOICE_PATH  colon-separated directories that MBR_SetDatabase searches for the
//                       voice NAME as DIR/NAME/NAME or DIR/NAME, in place of the standard
//                       places /usr/share/mbrola/NAME/NAME, /usr/share/mbrola/NAME and
//                       /usr/local/share/mbrola/NAME/NAME.
// The engine is the first executable `mbrola` on PATH. It runs in the caller's process group,
// so that a terminal's Ctrl-C reaches it too.
//
// While MBR_Play or SpeakStream (phoneme_stream.h) speaks, the ending signals SIGINT, SIGTERM,
// SIGHUP and SIGQUIT (platform/ending_signals.h; unless the caller ignores or blocks them)
// stop the engine (SIGTERM, then SIGKILL after a short grace), end the WAV file with the
// speech so far, and then arrive as they came: the process ends by the signal, or the
// caller's handler runs and the call fails. No wait of the player outlasts them: not for a
// FIFO's reader, a stuck output, or an engine that never exits. SpeakStream may take the
// caller's hold on them instead (StreamSettings::signals). A failure completes the WAV file
// with what was written as well. A file too large is the write error it is (SIGXFSZ is
// ignored while the player speaks). A caller that ignores SIGCHLD may still speak; its
// disposition is put back after.

#ifdef __cplusplus
extern "C" {
#endif

// MBR_Play flags. Bits not named here are ignored.
enum {
    // The text argument names a phoneme file; without it the argument is phoneme text.
    MBR_PLAY_FILE = 0x01,
    // Return when the speech has ended. Playback here is always synchronous, so MBR_Play
    // waits with or without this bit.
    MBR_PLAY_WAIT = 0x10,
    // Send the audio out (to MBRPLAY_WAV or MBRPLAY_DEVICE); without it the phonemes are
    // synthesised and the audio dropped, which still reports the engine's failures.
    MBR_PLAY_AUDIO_OUT = 0x20,
    // A diphone the voice lacks becomes silence; without it the engine stops with an error.
    MBR_PLAY_SKIP_UNKNOWN_DIPHONES = 0x40,
};

// Reserved for progress notification, which this library does not offer: pass null.
typedef void (*MBR_PlayCallback)(void);

// Finds the voice database `voiceName` (a plain name such as "pl1") and the engine.
// Returns 0 when both were found, a negative number otherwise.
int MBR_SetDatabase(const char* voiceName);

// Copies the last failure's text, cut to fit and zero-terminated, into buffer[0..size).
// Writes nothing when size <= 0; writes "" when nothing has failed.
void MBR_LastError(char* buffer, int size);

// Speaks `text` (a phoneme file name or phoneme text, see the flags) and returns when the
// speech has ended: 0 on success, negative on failure. `outputFile` and `callback` are not
// supported and must be null; set MBRPLAY_WAV to write a file.
int MBR_Play(const char* text, int flags, const char* outputFile, MBR_PlayCallback callback);

// Forgets the voice, the engine and the last error, and frees what ALSA cached for us.
void MBR_MBRUnload(void);

#ifdef __cplusplus
}
#endif
