#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/test_files.h"

// The module configuration shipped in speech-dispatcher/ driven by a real Speech Dispatcher:
// a private server (its own configuration, socket, runtime directory and working directory,
// no session bus, no sound card) whose module finds, first on its PATH, a stand-in that runs
// this build's mowa with the speech going into a WAV file of the test's own.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kTextFile = "text.txt";

struct ProcessInfo {
    pid_t pid;
    pid_t parent;
    pid_t session;
    std::string name;
    char state;  // 'Z' for a zombie
};

// A process's stat line; "" once it is gone, which can happen between listing /proc and reading.
std::string StatOf(const std::string& pid) {
    const Descriptor stat(open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
    if (stat.get() < 0) return "";
    char buffer[1024];
    const ssize_t got = read(stat.get(), buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
}

// Every process, from /proc.
std::vector<ProcessInfo> Processes() {
    std::vector<ProcessInfo> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // pid (name) state ppid pgrp session ...; the name may hold spaces and parentheses.
        const std::string stat = StatOf(pid);
        const size_t open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        ProcessInfo process{static_cast<pid_t>(std::stol(pid)), 0, 0, stat.substr(open + 1, close - open - 1), 0};
        long group = 0;
        if (rest >> process.state >> process.parent >> group >> process.session) found.push_back(process);
    }
    return found;
}

// Live (not zombie) processes of the session with one of the names; the server's session holds
// what it starts, also what was left to init after its parent died.
std::vector<ProcessInfo> Running(pid_t session, const std::vector<std::string>& names) {
    std::vector<ProcessInfo> running;
    for (const ProcessInfo& process : Processes()) {
        if (process.session == session && process.state != 'Z' &&
            std::find(names.begin(), names.end(), process.name) != names.end())
            running.push_back(process);
    }
    return running;
}

// The live children of a process with the name, in whatever session.
std::vector<ProcessInfo> RunningChildren(pid_t parent, const std::string& name) {
    std::vector<ProcessInfo> running;
    for (const ProcessInfo& process : Processes())
        if (process.parent == parent && process.state != 'Z' && process.name == name) running.push_back(process);
    return running;
}

bool Ended(pid_t pid) {
    const std::string stat = StatOf(std::to_string(pid));
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 4, ") Z ") == 0;
}

bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class PrivateSpeechDispatcher {
public:
    explicit PrivateSpeechDispatcher(const fs::path& root)
        : root_(root), server_(FindOnPath("speech-dispatcher").string()), say_(FindOnPath("spd-say").string()) {
        if (server_.empty() || say_.empty())
            throw std::runtime_error("speech-dispatcher is not installed (scripts/install-deps installs it)");
        for (const char* dir : {"config/speech-dispatcher/modules", "run", "home", "log", "bin", "wav", "cwd"})
            fs::create_directories(root_ / dir);
        WriteFile(ConfigDir() / "modules" / "mowa-generic.conf",
                  ReadFile(fs::path(MOWA_SOURCE_DIR) / "speech-dispatcher" / "mowa-generic.conf"));
        // The config also stands as the clients' own, where it keeps them from starting a
        // server of their own when this one is not there.
        WriteFile(ConfigDir() / "speechd.conf",
                  "AudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"null\"\n"
                  "LogDir \"" + (root_ / "log").string() + "\"\n"
                  "LogLevel 3\n"
                  "DefaultVolume 100\n"
                  "DisableAutoSpawn\n"
                  "AddModule \"mowa\" \"sd_generic\" \"mowa-generic.conf\"\n"
                  "DefaultModule \"mowa\"\n");
        const fs::path mowa = fs::absolute(MOWA_BINARY);
        WriteFile(root_ / "bin" / "mowa",
                  "#!/bin/sh\n"
                  "if [ -p '" + Hold().string() + "' ]; then exec '" + mowa.string() + "' -w - \"$@\" > '" +
                      Hold().string() + "'; fi\n"
                  "exec '" + mowa.string() + "' -w \"" + (root_ / "wav").string() + "/$(date +%s%N).wav\" \"$@\"\n");
        fs::permissions(root_ / "bin" / "mowa", fs::perms::owner_all);
        Start();
    }
    PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
    PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;
    ~PrivateSpeechDispatcher() { Stop(); }

    // spd-say with these arguments, bounded in time: its status says little (it is 0 even
    // when the module failed), so the tests judge by the WAV files.
    ProcessResult Say(const std::vector<std::string>& args, const std::map<std::string, std::string>& set = {}) const {
        RunOptions options;
        options.program = FindOnPath("timeout").string();
        options.args = {"-k", "5", "30", say_};
        options.args.insert(options.args.end(), args.begin(), args.end());
        options.set = ClientEnvironment();
        for (const auto& [name, value] : set) options.set[name] = value;
        options.unset = {"DBUS_SESSION_BUS_ADDRESS", "SPEECHD_CMD"};
        options.workDir = root_ / "cwd";
        return RunProgram(options);
    }

    // The WAV files the module's runs wrote since the last call, in the order they started.
    std::vector<fs::path> TakeWavs() {
        std::vector<fs::path> wavs;
        for (const fs::path& wav : FilesIn(root_ / "wav")) {
            const fs::path taken = root_ / ("taken-" + std::to_string(taken_++) + ".wav");
            fs::rename(wav, taken);
            wavs.push_back(taken);
        }
        return wavs;
    }

    // While this FIFO exists, the module's runs stream their speech into it instead.
    fs::path Hold() const { return root_ / "hold"; }
    fs::path WorkingDirectory() const { return root_ / "cwd"; }
    pid_t Session() const { return pid_; }

    std::string Logs() const {
        std::string logs;
        for (const fs::path& log : FilesIn(root_ / "log"))
            logs += "--- " + log.filename().string() + "\n" + ReadFile(log);
        return logs;
    }

private:
    fs::path ConfigDir() const { return root_ / "config" / "speech-dispatcher"; }
    fs::path Socket() const { return root_ / "run" / "socket"; }

    std::map<std::string, std::string> ClientEnvironment() const {
        return {{"SPEECHD_ADDRESS", "unix_socket:" + Socket().string()},
                {"XDG_RUNTIME_DIR", (root_ / "run").string()},
                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                {"HOME", (root_ / "home").string()}};
    }

    void Start() {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        env.erase("DBUS_SESSION_BUS_ADDRESS");
        for (const auto& [name, value] : ClientEnvironment()) env[name] = value;
        env["PATH"] = (root_ / "bin").string() + ":" + env["PATH"];
        std::vector<std::string> entries;
        for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (auto& entry : entries) envp.push_back(entry.data());
        envp.push_back(nullptr);

        // -s keeps it in the foreground, so that its id is ours to stop; -t ends it by itself a
        // while after its last client, should this process die before stopping it.
        std::vector<std::string> words{server_, "-s", "-C", ConfigDir().string(), "-c", "unix_socket",
                                       "-S", Socket().string(), "-t", "120",
                                       "-P", (root_ / "run" / "pid").string()};
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        const std::string out = (root_ / "log" / "server.out").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, WorkingDirectory().c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        const int error = posix_spawn(&pid_, server_.c_str(), &actions, &attributes, argv.data(), envp.data());
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + server_);
        }

        // Ready when it answers and has the module running.
        const bool ready = WaitFor(std::chrono::seconds(20), [&] {
            if (!Alive()) return true;
            return fs::exists(Socket()) && Say({"-O"}).out.find("\nmowa\n") != std::string::npos;
        });
        if (!ready || !Alive()) {
            Stop();
            throw std::runtime_error("the server did not start with the module:\n" + Logs());
        }
    }

    bool Alive() {
        int status = 0;
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        reaped_ = true;
        return false;
    }

    // Cancel what it speaks, ask it to end, then end what is left of it and its session.
    void Stop() {
        if (pid_ <= 0) return;
        if (Alive()) {
            Say({"-C"});
            kill(pid_, SIGTERM);
            if (!WaitFor(std::chrono::seconds(5), [&] { return !Alive(); })) kill(pid_, SIGKILL);
        }
        for (const ProcessInfo& process : Processes())
            if (process.session == pid_) kill(process.pid, SIGKILL);
        if (!reaped_) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    fs::path root_;
    std::string server_;
    std::string say_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int taken_ = 0;
};

class SpeechDispatcher : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            server_ = std::make_unique<PrivateSpeechDispatcher>(dir_.path() / "server");
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
    }

    // mowa run directly on the text, into a WAV file; its bytes.
    std::string Direct(const std::string& text, const std::vector<std::string>& options = {}) {
        const fs::path wav = dir_.path() / "direct.wav";
        WriteFile(dir_.path() / kTextFile, text);
        RunOptions run;
        run.args = options;
        run.args.insert(run.args.end(), {"-q", "-w", wav.string(), "-f", (dir_.path() / kTextFile).string()});
        run.workDir = dir_.path();
        const ProcessResult result = RunProgram(run);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string bytes = ReadFile(wav);
        fs::remove(wav);
        return bytes;
    }

    TempDir dir_;
    std::unique_ptr<PrivateSpeechDispatcher> server_;
};

struct Case {
    const char* name;
    std::vector<std::string> sayOptions;
    std::map<std::string, std::string> clientSettings;
    std::string text;
    std::vector<std::string> mowaOptions;  // what the options should reach mowa as
    std::vector<std::string> chunks;       // the sentences the module speaks one by one
};

TEST_F(SpeechDispatcher, EachTextSoundsAsMowaSpeaksItDirectly) {
    const Case cases[] = {
        {"a greeting with every Polish letter", {"-l", "pl"}, {},
         u8"Dzień dobry, zażółć gęślą jaźń", {}, {u8"Dzień dobry, zażółć gęślą jaźń"}},
        {"quotes and shell characters stay text",
         {"-l", "pl"}, {},
         u8"Powiedział \"tak\", a ona 'nie' `touch zle` $(touch zle) $HOME; a\\b | c & d > e",
         {}, {u8"Powiedział \"tak\", a ona 'nie' `touch zle` $(touch zle) $HOME; a\\b | c & d > e"}},
        {"a line break", {"-l", "pl"}, {}, "Ala ma kota\ni psa", {}, {"Ala ma kota\ni psa"}},
        {"numbers, units and symbols, read as words", {"-l", "pl"}, {}, u8"Cena: 49,99 zł, 15% mniej, -3°C.", {},
         {u8"Cena: 49,99 zł, 15% mniej, -3°C."}},
        {"three sentences, one run each", {"-l", "pl"}, {},
         "Pierwsze zdanie. Czy drugie? Trzecie zdanie!", {},
         {"Pierwsze zdanie.", "Czy drugie?", "Trzecie zdanie!"}},
        {"rate, pitch and volume", {"-l", "pl", "-r", "50", "-p", "-50", "-i", "0"}, {},
         "Kot pije mleko", {"--rate", "125", "--pitch", "75", "--volume", "50"}, {"Kot pije mleko"}},
        {"no language under the C.UTF-8 locale", {}, {{"LC_ALL", "C.UTF-8"}},
         u8"Gęś", {}, {u8"Gęś"}},
        // Any other language reaches mowa in UTF-8 too, and is spoken as Polish.
        {"German", {"-l", "de"}, {}, u8"Żółw pije mleko.", {}, {u8"Żółw pije mleko."}},
        {"Russian", {"-l", "ru"}, {}, u8"Źrebię i łódź.", {}, {u8"Źrebię i łódź."}},
        {"a language with a region the configuration does not list", {"-l", "pt-BR"}, {},
         u8"Gęślą jaźń.", {}, {u8"Gęślą jaźń."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"-w", "-o", "mowa"};
        args.insert(args.end(), c.sayOptions.begin(), c.sayOptions.end());
        args.push_back(c.text);
        const ProcessResult said = server_->Say(args, c.clientSettings);
        EXPECT_NE(said.status, 124) << "spd-say -w did not return";

        const std::vector<fs::path> wavs = server_->TakeWavs();
        ASSERT_EQ(wavs.size(), c.chunks.size()) << said.err << server_->Logs();
        for (size_t i = 0; i < wavs.size(); ++i) {
            const std::string expected = Direct(c.chunks[i], c.mowaOptions);
            const std::string spoken = ReadFile(wavs[i]);
            EXPECT_GT(spoken.size(), 44u) << c.chunks[i];
            EXPECT_TRUE(spoken == expected) << c.chunks[i] << ": " << spoken.size() << " bytes through the server, "
                                            << expected.size() << " directly";
        }
    }
    EXPECT_FALSE(fs::exists(server_->WorkingDirectory() / "zle")) << "the text ran as a command";
    EXPECT_TRUE(FilesIn(server_->WorkingDirectory()).empty()) << "a file was left in the server's directory";
}

TEST_F(SpeechDispatcher, CancelEndsMowaAndTheEngineAndTheNextTextIsSpoken) {
    ASSERT_EQ(mkfifo(server_->Hold().c_str(), 0600), 0);
    {
        // An open read end lets the writers open the FIFO; nothing reads from it.
        const Descriptor reader(open(server_->Hold().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_GE(reader.get(), 0);
        std::string longText;
        while (longText.size() < 3000) longText += "raz dwa trzy cztery pięć sześć siedem osiem ";
        server_->Say({"-o", "mowa", "-l", "pl", longText});
        // Nobody reads the speech, so mowa and its engine stay at it until cancelled.
        pid_t mowa = -1, engine = -1;
        const bool busy = WaitFor(std::chrono::seconds(15), [&] {
            const std::vector<ProcessInfo> mowas = Running(server_->Session(), {"mowa"});
            if (mowas.size() != 1) return false;
            const std::vector<ProcessInfo> engines = RunningChildren(mowas[0].pid, "mbrola");
            if (engines.size() != 1) return false;
            mowa = mowas[0].pid;
            engine = engines[0].pid;
            return true;
        });
        ASSERT_TRUE(busy) << server_->Logs();

        server_->Say({"-C"});
        EXPECT_TRUE(WaitFor(std::chrono::seconds(10), [&] { return Ended(mowa); })) << "mowa still runs";
        EXPECT_TRUE(WaitFor(std::chrono::seconds(10), [&] { return Ended(engine); })) << "the engine still runs";
        EXPECT_TRUE(Running(server_->Session(), {"mowa", "mbrola", "sh"}).empty());
        // What escaped the session is not stopped with the server.
        for (const pid_t survivor : {mowa, engine})
            if (!Ended(survivor)) kill(survivor, SIGKILL);
    }
    fs::remove(server_->Hold());

    server_->Say({"-w", "-o", "mowa", "-l", "pl", "Następny tekst"});
    const std::vector<fs::path> wavs = server_->TakeWavs();
    ASSERT_EQ(wavs.size(), 1u) << server_->Logs();
    EXPECT_TRUE(ReadFile(wavs[0]) == Direct("Następny tekst"));
}

}  // namespace
