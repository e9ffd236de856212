#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/polish_text.h"
#include "tests/support/polling.h"
#include "tests/support/process_runner.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/support/text_mode_audio.h"
#include "tests/support/wav_file.h"

// The module as Speech Dispatcher runs it: a private server (its own configuration, modules,
// socket, runtime and working directory, no session bus) that finds sd_mowa in its module
// directory by itself, and an ALSA device of the test's that is its sound card.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kBytesPerSecond = 16000 * 2;

// The sound card: ALSA's file plugin over the null device writes what is played into a FIFO,
// which a thread reads, as fast as it comes or at the pace of a sound card playing 16 kHz.
class SoundCard {
public:
    explicit SoundCard(fs::path fifo) : fifo_(std::move(fifo)) {
        if (mkfifo(fifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
        reader_ = std::thread([this] { Play(); });
    }
    ~SoundCard() {
        stopping_ = true;
        reader_.join();
    }
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    // An ALSA configuration that names this card "mowa_test".
    std::string AlsaConfig() const {
        return "pcm.mowa_test {\n  type file\n  slave.pcm \"null\"\n  file \"" + fifo_.string() + "\"\n  format \"raw\"\n}\n";
    }
    void PlayInRealTime(bool realTime) { realTime_ = realTime; }

    // What has been played since the last call.
    std::vector<std::int16_t> Take() {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::int16_t> samples(played_.size() / 2);
        std::memcpy(samples.data(), played_.data(), samples.size() * 2);
        played_.erase(0, samples.size() * 2);
        return samples;
    }
    std::size_t Samples() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return played_.size() / 2;
    }

private:
    // The FIFO is opened, and made small, before any writer comes; a writer end of its own
    // keeps it open between the writers, so that it never reads an end.
    void Play() {
        const int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        // A small pipe: a writer waits as it would for a card's buffer.
        fcntl(fd, F_SETPIPE_SZ, 4096);
        const int keep = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        auto start = Clock::now();
        std::size_t bytes = 0;
        while (!stopping_) {
            pollfd readable{fd, POLLIN, 0};
            if (poll(&readable, 1, 50) <= 0) continue;
            char buffer[640];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) continue;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                played_.append(buffer, static_cast<std::size_t>(got));
            }
            if (!realTime_) continue;
            // After a pause in the sound, the card plays on from now.
            const auto due = start + std::chrono::microseconds(bytes * 1000000 / kBytesPerSecond);
            if (due < Clock::now()) {
                start = Clock::now();
                bytes = 0;
            }
            bytes += static_cast<std::size_t>(got);
            std::this_thread::sleep_until(start + std::chrono::microseconds(bytes * 1000000 / kBytesPerSecond));
        }
        close(keep);
        close(fd);
    }

    fs::path fifo_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> realTime_{false};
    std::mutex mutex_;
    std::string played_;
    std::thread reader_;
};

// A client speaking SSIP on the server's socket, for what spd-say does not do: pause, resume,
// index marks. Replies are read as they come; the events between them are kept.
class SsipClient {
public:
    explicit SsipClient(const fs::path& socketPath) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect to " + socketPath.string());
        }
    }
    ~SsipClient() { close(fd_); }
    SsipClient(const SsipClient&) = delete;
    SsipClient& operator=(const SsipClient&) = delete;

    // The reply's last line.
    std::string Command(const std::string& command) {
        const std::string line = command + "\r\n";
        if (write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
        for (;;) {
            const std::vector<std::string> reply = NextReply(5s);
            if (reply.empty()) return "";
            if (reply.back()[0] != '7') return reply.back();
            events_.push_back(reply);
        }
    }
    // The next event whose last line is `last`, waited for at most `limit`; its lines, or none.
    std::vector<std::string> Event(const std::string& last, std::chrono::milliseconds limit = 20s) {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            for (auto event = events_.begin(); event != events_.end(); ++event) {
                if (event->back() == last) {
                    std::vector<std::string> found = *event;
                    events_.erase(events_.begin(), event + 1);
                    return found;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return {};
            const std::vector<std::string> reply = NextReply(left);
            if (reply.empty()) return {};
            events_.push_back(reply);
        }
    }

    // Names itself `name`, asks for every event and for mowa speaking Polish, then sends each
    // of `more`; each is to succeed.
    void SetUpForMowa(const std::string& name, const std::vector<std::string>& more = {}) {
        std::vector<std::string> commands = {"SET self CLIENT_NAME " + name, "SET self NOTIFICATION all on",
                                             "SET self OUTPUT_MODULE mowa", "SET self LANGUAGE pl"};
        commands.insert(commands.end(), more.begin(), more.end());
        for (const std::string& command : commands) {
            EXPECT_EQ(Command(command).substr(0, 1), "2") << command;
        }
    }
    // Sends `text` as one message, which is to be queued.
    void Speak(const std::string& text) {
        EXPECT_EQ(Command("SPEAK"), "230 OK RECEIVING DATA");
        EXPECT_EQ(Command(text + "\r\n."), "225 OK MESSAGE QUEUED");
    }

    // The events that came and were not waited for, for a failure's message.
    std::string Unclaimed() const {
        std::string lines;
        for (const std::vector<std::string>& event : events_) lines += event.back() + "\n";
        return lines;
    }

private:
    // Lines up to one whose fourth character is a space.
    std::vector<std::string> NextReply(std::chrono::milliseconds limit) {
        std::vector<std::string> lines;
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const std::size_t end = pending_.find("\r\n");
            if (end != std::string::npos) {
                lines.push_back(pending_.substr(0, end));
                pending_.erase(0, end + 2);
                if (lines.back().size() > 3 && lines.back()[3] == ' ') return lines;
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd readable{fd_, POLLIN, 0};
            if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) return {};
            char buffer[4096];
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            if (got <= 0) return {};
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    int fd_ = -1;
    std::string pending_;
    std::vector<std::vector<std::string>> events_;
};

struct ServerSetup {
    // MowaAudioOutput "module": the module plays on the card itself, as the server names it.
    bool moduleAudio = true;
    std::map<std::string, std::string> environment;  // of the server, so of its modules too
    bool withDummy = false;                            // Speech Dispatcher's dummy module beside mowa
};

class PrivateSpeechDispatcher {
public:
    PrivateSpeechDispatcher(const fs::path& root, const ServerSetup& setup)
        : root_(root), card_(root / "card"), server_(FindOnPath("speech-dispatcher").string()), say_(FindOnPath("spd-say").string()) {
        if (server_.empty() || say_.empty()) {
            throw std::runtime_error("speech-dispatcher is not installed (scripts/install-deps installs it)");
        }
        for (const char* dir : {"config/speech-dispatcher/modules", "modules", "run", "home", "log", "cwd"})
            fs::create_directories(root_ / dir);
        // No AddModule lines: the server finds its modules by itself, as Debian's does.
        WriteFile(ConfigDir() / "speechd.conf",
                  "AudioOutputMethod \"alsa\"\nAudioALSADevice \"mowa_test\"\nLogDir \"" + (root_ / "log").string() +
                      "\"\nLogLevel 3\nDefaultVolume 100\nDisableAutoSpawn\n");
        std::string config = ReadFile(fs::path(MOWA_SOURCE_DIR) / "speech-dispatcher" / "mowa.conf");
        if (setup.moduleAudio) config += "MowaAudioOutput \"module\"\n";
        WriteFile(ConfigDir() / "modules" / "mowa.conf", config);
        fs::create_symlink(fs::absolute(SD_MOWA_BINARY), root_ / "modules" / "sd_mowa");
        if (setup.withDummy) fs::create_symlink("/usr/lib/speech-dispatcher-modules/sd_dummy", root_ / "modules" / "sd_dummy");
        WriteFile(root_ / "home" / ".asoundrc", card_.AlsaConfig());
        Start(setup.environment);
    }
    PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
    PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;
    ~PrivateSpeechDispatcher() { Stop(); }

    // spd-say with these arguments, bounded in time; its status says little (it is 0 even
    // when the module failed), so the tests judge by what the card played.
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

    std::vector<std::string> Modules() const {
        std::istringstream lines(Say({"-O"}).out);
        std::vector<std::string> modules;
        for (std::string line; std::getline(lines, line);)
            if (line != "OUTPUT MODULES") modules.push_back(line);
        return modules;
    }

    SoundCard& Card() { return card_; }
    fs::path Socket() const { return root_ / "run" / "socket"; }
    fs::path WorkingDirectory() const { return root_ / "cwd"; }
    pid_t Session() const { return pid_; }

    std::string Logs() const {
        std::string logs;
        for (const auto& entry : fs::directory_iterator(root_ / "log"))
            logs += "--- " + entry.path().filename().string() + "\n" + ReadFile(entry.path());
        return logs;
    }

private:
    fs::path ConfigDir() const { return root_ / "config" / "speech-dispatcher"; }

    std::map<std::string, std::string> ClientEnvironment() const {
        return {{"SPEECHD_ADDRESS", "unix_socket:" + Socket().string()},
                {"XDG_RUNTIME_DIR", (root_ / "run").string()},
                {"XDG_CONFIG_HOME", (root_ / "config").string()},
                {"HOME", (root_ / "home").string()}};
    }

    void Start(const std::map<std::string, std::string>& environment) {
        std::map<std::string, std::string> set = ClientEnvironment();
        for (const auto& [name, value] : environment) set[name] = value;
        std::vector<std::string> entries = EnvironmentWith(set, {"DBUS_SESSION_BUS_ADDRESS"});
        const std::vector<char*> envp = ExecArray(entries);

        // -s keeps it in the foreground, so that its id is ours to stop; -t ends it by itself a
        // while after its last client, should this process die before stopping it.
        std::vector<std::string> words{server_, "-s", "-C", ConfigDir().string(), "-m", (root_ / "modules").string(),
                                       "-c", "unix_socket", "-S", Socket().string(), "-t", "120",
                                       "-P", (root_ / "run" / "pid").string()};
        const std::vector<char*> argv = ExecArray(words);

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
        // Ready when it answers.
        const bool ready = Eventually([&] { return !Alive() || (fs::exists(Socket()) && Say({"-O"}).status == 0); }, 20s);
        if (!ready || !Alive()) {
            Stop();
            throw std::runtime_error("the server did not start:\n" + Logs());
        }
    }

    bool Alive() {
        int status = 0;
        if (pid_ <= 0 || reaped_) return false;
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
            if (!Eventually([&] { return !Alive(); }, 5s)) kill(pid_, SIGKILL);
        }
        for (const ProcessStat& process : Processes()) {
            if (process.session == pid_) kill(process.pid, SIGKILL);
        }
        if (!reaped_) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    fs::path root_;
    SoundCard card_;
    std::string server_;
    std::string say_;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

class SpeechDispatcher : public ::testing::Test {
protected:
    std::unique_ptr<PrivateSpeechDispatcher> Server(const ServerSetup& setup = {}) {
        fs::remove_all(dir_.path() / "server");
        fs::create_directories(dir_.path() / "server");
        return std::make_unique<PrivateSpeechDispatcher>(dir_.path() / "server", setup);
    }

    // mowa run directly on the text, into a WAV file; its samples.
    std::vector<std::int16_t> Direct(const std::string& text, const std::vector<std::string>& options = {}) {
        return TextModeSamples(dir_.path(), text, options);
    }

    // What the card played for one message, once it has played as much as `expected`.
    static std::vector<std::int16_t> Played(PrivateSpeechDispatcher& server, std::size_t expected) {
        Eventually([&] { return server.Card().Samples() >= expected; }, 10s);
        return server.Card().Take();
    }

    TempDir dir_;
};

// Speaks `text` through spd-say with `options`, sent as a screen reader's single message.
struct Case {
    const char* name;
    std::vector<std::string> sayOptions;
    std::map<std::string, std::string> clientSettings;
    std::string words;                     // what mowa says for the same
    std::vector<std::string> mowaOptions;  // what the options reach it as
};

TEST_F(SpeechDispatcher, EachMessageSoundsAsMowaSpeaksItsWords) {
    const Case cases[] = {
        {"every Polish letter", {"-l", "pl", u8"Dzień dobry, zażółć gęślą jaźń."}, {}, u8"Dzień dobry, zażółć gęślą jaźń.", {}},
        {"quotes and shell characters stay text",
         {"-l", "pl", u8"Powiedział \"tak\", a ona 'nie' `touch zle` $(touch zle) $HOME; a\\b | c & d > e"}, {},
         u8"Powiedział \"tak\", a ona 'nie' `touch zle` $(touch zle) $HOME; a\\b | c & d > e", {}},
        {"sentences with the server's marks between them", {"-l", "pl", "Pierwsze zdanie. Czy drugie? Trzecie!"}, {},
         "Pierwsze zdanie. Czy drugie? Trzecie!", {}},
        {"rate, pitch and volume", {"-l", "pl", "-r", "100", "-p", "-50", "-i", "0", "Kot pije mleko."}, {},
         "Kot pije mleko.", {"--rate", "300", "--pitch", "75", "--volume", "50"}},
        {"no language under the C.UTF-8 locale", {u8"Gęś."}, {{"LC_ALL", "C.UTF-8"}}, u8"Gęś.", {}},
        {"a language of ISO 639-1", {"-l", "de", u8"Żółw pije mleko."}, {}, u8"Żółw pije mleko.", {}},
        {"a language outside ISO 639-1", {"-l", "szl", u8"Źrebię i łódź."}, {}, u8"Źrebię i łódź.", {}},
        {"a language with a region", {"-l", "pt-BR", u8"Gęślą jaźń."}, {}, u8"Gęślą jaźń.", {}},
        {"a character", {"-l", "pl", "-c", "b"}, {}, "be", {}},
        {"a Polish character", {"-l", "pl", "-c", u8"ż"}, {}, u8"żet", {}},
        {"a key", {"-l", "pl", "-k", u8"shift_ż"}, {}, u8"szift żet", {}},
        {"the space key", {"-l", "pl", "-k", "space"}, {}, "spacja", {}},
        {"spelling", {"-l", "pl", "-s", "Ala ma"}, {}, "a el a, em a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A module speaks its first message as the text mode does, sample for sample.
        const auto server = Server();
        std::vector<std::string> args{"-w", "-o", "mowa"};
        args.insert(args.end(), c.sayOptions.begin(), c.sayOptions.end());
        const ProcessResult said = server->Say(args, c.clientSettings);
        EXPECT_EQ(said.status, 0) << said.err;
        const std::vector<std::int16_t> expected = Direct(c.words, c.mowaOptions);
        const std::vector<std::int16_t> played = Played(*server, expected.size());
        EXPECT_TRUE(played == expected) << played.size() << " samples played, " << expected.size() << " expected"
                                        << server->Logs();
        EXPECT_FALSE(fs::exists(server->WorkingDirectory() / "zle")) << "the text ran as a command";
    }
}

TEST_F(SpeechDispatcher, TheServersAudioOutputPlaysTheModulesSpeech) {
    ServerSetup setup;
    setup.moduleAudio = false;
    const auto server = Server(setup);
    EXPECT_EQ(server->Say({"-w", "-o", "mowa", "-l", "pl", "Kot pije mleko."}).status, 0);
    const std::vector<std::int16_t> expected = Direct("Kot pije mleko.");
    const std::vector<std::int16_t> played = Played(*server, expected.size());
    // The server plays it at its own volume: as long, and each sample of the same sign.
    ASSERT_EQ(played.size(), expected.size()) << server->Logs();
    std::size_t agreeing = 0;
    for (std::size_t i = 0; i < played.size(); ++i) agreeing += (played[i] > 0) == (expected[i] > 0);
    EXPECT_GT(agreeing, played.size() * 95 / 100);
}

TEST_F(SpeechDispatcher, IndexMarksReachTheClientAndNoTagIsSpoken) {
    const auto server = Server();
    SsipClient client(server->Socket());
    client.SetUpForMowa("test:marks:main", {"SET self SSML_MODE on"});
    client.Speak("<speak>Raz <mark name=\"tutaj\"/>dwa.</speak>");
    const std::vector<std::string> mark = client.Event("700 INDEX MARK");
    ASSERT_FALSE(mark.empty()) << server->Logs();
    EXPECT_EQ(mark[mark.size() - 2], "700-tutaj");
    EXPECT_FALSE(client.Event("702 END").empty()) << server->Logs();
    // Two pieces of speech, "Raz" (which goes on, with no pause of a sentence) and "dwa.", as
    // the text mode reads the same markup, and not a word of the tag.
    const double expected =
        static_cast<double>(Direct("<speak>Raz <mark name=\"tutaj\"/>dwa.</speak>", {"-m"}).size());
    const auto played = static_cast<double>(Played(*server, static_cast<std::size_t>(expected * 0.98)).size());
    EXPECT_NEAR(played, expected, expected * 0.02);
}

TEST_F(SpeechDispatcher, PauseAndResumeSpeakEverySentenceOnce) {
    const auto server = Server();
    server->Card().PlayInRealTime(true);
    SsipClient client(server->Socket());
    client.SetUpForMowa("test:pause:main");
    const std::string text = "Pierwsze zdanie jest tutaj. Drugie zdanie jest tutaj. Trzecie zdanie jest tutaj.";
    client.Speak(text);
    ASSERT_FALSE(client.Event("701 BEGIN").empty()) << server->Logs();
    ASSERT_TRUE(Eventually([&] { return server->Card().Samples() > 8000; }, 10s)) << server->Logs();
    EXPECT_EQ(client.Command("PAUSE self"), "211 OK PAUSED");
    ASSERT_FALSE(client.Event("704 PAUSED").empty()) << client.Unclaimed() << server->Logs();
    const std::size_t paused = server->Card().Samples();
    EXPECT_LT(paused, Direct(text).size() * 9 / 10) << "it did not pause";
    EXPECT_EQ(client.Command("RESUME self"), "212 OK RESUMED");
    ASSERT_FALSE(client.Event("702 END", 30s).empty()) << server->Logs();
    // Every sentence once: as long as the whole text spoken at once, give or take pitch periods.
    const double whole = static_cast<double>(Direct(text).size());
    const auto played = static_cast<double>(Played(*server, static_cast<std::size_t>(whole * 0.98)).size());
    EXPECT_NEAR(played, whole, whole * 0.02);
}

TEST_F(SpeechDispatcher, StopSilencesTheModuleAndTheNextMessageIsSpoken) {
    const auto server = Server();
    server->Card().PlayInRealTime(true);
    SsipClient client(server->Socket());
    client.SetUpForMowa("test:stop:main");
    client.Speak(LongText());
    ASSERT_TRUE(Eventually([&] { return server->Card().Samples() > 8000; }, 10s)) << server->Logs();
    EXPECT_EQ(client.Command("STOP self"), "210 OK STOPPED");
    ASSERT_FALSE(client.Event("703 CANCELED").empty()) << server->Logs();
    const std::size_t atStop = server->Card().Samples();
    server->Card().PlayInRealTime(false);
    EXPECT_EQ(server->Say({"-w", "-o", "mowa", "-l", "pl", "Następny tekst."}).status, 0);
    const std::size_t next = Direct("Następny tekst.").size();
    const std::size_t after = Played(*server, atStop + next).size() - atStop;
    // After the stop, no more of the message than the card and the module held (a tenth of a
    // second each), then the next message whole.
    EXPECT_GE(after, next);
    EXPECT_LE(after, next + 16000 / 5) << server->Logs();
}

TEST_F(SpeechDispatcher, WithoutTheVoiceTheModuleIsNotListedAndTheLogSaysWhy) {
    const fs::path empty = dir_.path() / "no voices";
    fs::create_directories(empty);
    ServerSetup setup;
    setup.environment["MBRPLAY_VOICE_PATH"] = empty.string();
    setup.withDummy = true;
    const auto server = Server(setup);
    const std::vector<std::string> modules = server->Modules();
    // Speech Dispatcher's dummy module, which it keeps unlisted, lets it start without mowa.
    EXPECT_EQ(std::count(modules.begin(), modules.end(), "mowa"), 0) << server->Logs();
    const std::string logs = server->Logs();
    EXPECT_NE(logs.find("voice \"pl1\" not found in " + empty.string() + "/pl1/pl1, " + empty.string() +
                        "/pl1; install the Debian package mbrola-pl1"),
              std::string::npos)
        << logs;
}

// scripts/try-speech-service speaks through a private server of its own and leaves nothing
// behind it.
TEST(TrySpeechService, SpeaksThroughAPrivateServerAndLeavesNothing) {
    TempDir scratch;
    RunOptions options;
    options.program = (fs::path(MOWA_SOURCE_DIR) / "scripts" / "try-speech-service").string();
    options.args = {MOWA_BUILD_DIR, u8"Kot pije mleko."};
    options.set = {{"TMPDIR", scratch.path().string()}, {"TRY_SPEECH_DEVICE", "null"}};
    options.unset = {"DBUS_SESSION_BUS_ADDRESS", "SPEECHD_ADDRESS"};
    const ProcessResult run = RunProgram(options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(u8"speaking through a private Speech Dispatcher: Kot pije mleko."), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_empty(scratch.path())) << "its temporary directory was left";
}

}  // namespace
