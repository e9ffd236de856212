#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/module_process.h"
#include "tests/support/polish_text.h"
#include "tests/support/process_runner.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "tests/support/text_mode_audio.h"
#include "tests/support/wav_file.h"

// The output module through its own pipes, with no server: the protocol as the server speaks
// it, and what comes out, against the text mode speaking the same words.
namespace {

namespace fs = std::filesystem;
using Said = ModuleProcess::Said;
using namespace std::chrono_literals;

const std::string kServerAudio = "AUDIO\naudio_output_method=server\n.\n";

// What the server sends before every message, and a setting or two changed.
std::string Settings(const std::map<std::string, std::string>& changed = {}) {
    std::map<std::string, std::string> settings = {
        {"pitch", "0"}, {"pitch_range", "0"}, {"rate", "0"}, {"volume", "100"}, {"punctuation_mode", "none"},
        {"spelling_mode", "off"}, {"cap_let_recogn", "none"}, {"voice", "male1"}, {"language", "pl"},
        {"synthesis_voice", "NULL"}};
    for (const auto& [name, value] : changed) settings[name] = value;
    std::string text = "SET\n";
    for (const auto& [name, value] : settings) text += name + "=" + value + "\n";
    return text + ".\n";
}

// A message command with its data, dots doubled as the server doubles them.
std::string Message(const std::string& command, const std::string& data) {
    std::string text = command + "\n";
    std::size_t start = 0;
    for (std::size_t end; start <= data.size(); start = end + 1) {
        end = std::min(data.find('\n', start), data.size());
        const std::string line = data.substr(start, end - start);
        text += (line.rfind('.', 0) == 0 ? "." : "") + line + "\n";
    }
    return text + ".\n";
}

std::string Repeated(const std::string& part, int times) {
    std::string whole;
    for (int i = 0; i < times; ++i) whole += part;
    return whole;
}

// The resident memory of a process in kB, from /proc.
long ResidentKilobytes(pid_t pid) {
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

std::size_t SamplesIn(const std::vector<Said>& said) {
    std::size_t samples = 0;
    for (const Said& item : said) samples += item.audio.size();
    return samples;
}

bool EndsMessage(const std::string& line) {
    return line == "702 END" || line == "703 STOP" || line == "704 PAUSE";
}

class Module : public ::testing::Test {
protected:
    // A module started, initialised and given the server's audio (or not).
    std::unique_ptr<ModuleProcess> Started(const std::map<std::string, std::string>& environment = {},
                                           const std::string& audio = kServerAudio) {
        auto module = std::make_unique<ModuleProcess>(SD_MOWA_BINARY, (dir_.path() / "mowa.conf").string(), environment);
        module->Send("INIT\n");
        const auto init = module->UntilLine("299 ");
        EXPECT_TRUE(init) << ::testing::PrintToString(LinesOf(module->got)) << module->LogText();
        module->Send(audio);
        EXPECT_TRUE(module->UntilLine("203 OK AUDIO"));
        return module;
    }

    // What one message says, from its BEGIN to its END.
    std::vector<Said> Spoken(ModuleProcess& module, const std::string& command, const std::string& data,
                             const std::map<std::string, std::string>& settings = {}) {
        module.Send(Settings(settings));
        EXPECT_TRUE(module.UntilLine("203 OK SETTINGS RECEIVED"));
        module.Send(Message(command, data));
        const auto said = module.Until(EndsMessage);
        EXPECT_TRUE(said) << ::testing::PrintToString(LinesOf(module.got)) << module.LogText();
        return said ? *said : std::vector<Said>{};
    }

    // The first message of a module just started: an engine's first speech is exactly the text
    // mode's of the same words.
    std::vector<std::int16_t> FirstAudio(const std::string& command, const std::string& data,
                                         const std::map<std::string, std::string>& settings = {}) {
        const auto module = Started();
        return AudioOf(Spoken(*module, command, data, settings));
    }

    // The text mode speaking `text`, with its options.
    std::vector<std::int16_t> TextMode(const std::string& text, const std::vector<std::string>& options = {}) {
        return TextModeSamples(dir_.path(), text, options);
    }

    // Starts a message, and whether it has begun.
    bool Begun(ModuleProcess& module, const std::string& text) {
        module.Send(Settings());
        if (!module.UntilLine("203 OK SETTINGS RECEIVED")) return false;
        module.Send(Message("SPEAK", "<speak>" + text + "</speak>"));
        return module.UntilLine("701 BEGIN").has_value();
    }

    TempDir dir_;
};

std::size_t LongestSilence(const std::vector<std::int16_t>& audio) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const std::int16_t sample : audio) {
        run = sample == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST_F(Module, InitNamesTheVoiceOrSaysWhyThereIsNone) {
    {
        ModuleProcess module(SD_MOWA_BINARY, "");
        module.Send("INIT\nLIST VOICES\n");
        const auto said = module.UntilLine("200 OK VOICE LIST SENT");
        ASSERT_TRUE(said) << module.LogText();
        EXPECT_EQ(LinesOf(*said), (std::vector<std::string>{
                                      "299-mowa: the voice /usr/share/mbrola/pl1/pl1 and the engine /usr/bin/mbrola are ready",
                                      "299 OK LOADED SUCCESSFULLY", "200-pl1\tpl\tFEMALE1", "200 OK VOICE LIST SENT"}));
    }
    const fs::path empty = dir_.path() / "no voices";
    fs::create_directories(empty);
    const fs::path bin = dir_.path() / "bin";
    fs::create_directories(bin);
    WriteExecutable(bin / "mbrola", "#!/bin/sh\necho 'Fatal error in line 1' >&2\nexit 3\n");
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string reason;
    };
    const Case cases[] = {
        {"no voice", {{"MBRPLAY_VOICE_PATH", empty.string()}},
         "voice \"pl1\" not found in " + empty.string() + "/pl1/pl1, " + empty.string() +
             "/pl1; install the Debian package mbrola-pl1 or correct MBRPLAY_VOICE_PATH"},
        {"no engine", {{"PATH", empty.string()}},
         "the speech engine mbrola was not found in " + empty.string() + "; install the Debian package mbrola"},
        {"a broken engine", {{"PATH", bin.string()}},
         "the speech engine " + (bin / "mbrola").string() +
             " could not load the voice \"/usr/share/mbrola/pl1/pl1\" (exit status 3): Fatal error in line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleProcess module(SD_MOWA_BINARY, "", c.environment);
        module.Send("INIT\n");
        const auto said = module.UntilLine("399 ");
        ASSERT_TRUE(said) << ::testing::PrintToString(LinesOf(module.got));
        EXPECT_EQ(LinesOf(*said), (std::vector<std::string>{"399-" + c.reason, "399 ERR CANT INIT MODULE"}));
        EXPECT_NE(module.LogText().find("sd_mowa: cannot start: " + c.reason + "\n"), std::string::npos) << module.LogText();
        // Asked to speak all the same, it says it stopped.
        module.Send(Message("SPEAK", "<speak>Kot.</speak>"));
        const auto spoken = module.Until(EndsMessage);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(LinesOf(*spoken), (std::vector<std::string>{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING", "701 BEGIN",
                                                               "703 STOP"}));
        EXPECT_TRUE(AudioOf(*spoken).empty());
    }
}

TEST_F(Module, SpeaksAMessageAsTheTextModeSpeaksItsWords) {
    const auto module = Started();
    const std::vector<Said> said = Spoken(*module, "SPEAK", "<speak>Dzień dobry.\nJak się masz, Ewo?</speak>");
    const std::vector<std::string> lines = LinesOf(said);
    EXPECT_EQ(lines, (std::vector<std::string>{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING", "701 BEGIN", "702 END"}));
    const std::vector<std::int16_t> audio = AudioOf(said);
    EXPECT_TRUE(audio == TextMode("Dzień dobry.\nJak się masz, Ewo?")) << audio.size() << " samples";
    for (const Said& item : said) {
        if (item.IsAudio()) {
            EXPECT_EQ(item.sampleRate, 16000u);
        }
    }
}

// The service reads numbers with their grammar: it says the words a reader says.
TEST_F(Module, ReadsNumbersInTheFormTheirNeighboursAskFor) {
    const auto module = Started();
    const std::vector<Said> said = Spoken(*module, "SPEAK", "<speak>Byłem tam z 3 kolegami na 4. piętrze.</speak>");
    EXPECT_TRUE(AudioOf(said) == TextMode("Byłem tam z trzema kolegami na czwartym piętrze."))
        << AudioOf(said).size() << " samples";
}

TEST_F(Module, MarksComeAfterTheAudioBeforeThemAndABreakIsSilence) {
    const auto module = Started();
    const std::vector<Said> said =
        Spoken(*module, "SPEAK", "<speak><mark name=\"start\"/>Raz dwa.<mark name=\"__spd_0\"/> Trzy<break time=\"700ms\"/> "
                                 "cztery.<mark name=\"a &amp; b\"/></speak>");
    std::vector<std::string> marks;
    std::vector<std::size_t> at;
    std::size_t samples = 0;
    for (const Said& item : said) {
        samples += item.audio.size();
        if (item.line.rfind("700-", 0) == 0) {
            marks.push_back(item.line.substr(4));
            at.push_back(samples);
        }
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"start", "__spd_0", "a & b"}));
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 0u);
    // The first sentence was the engine's first speech: its end is the text mode's.
    EXPECT_EQ(at[1], TextMode("Raz dwa.").size());
    EXPECT_EQ(at[2], samples) << "the last mark came before the audio before it";
    EXPECT_GE(LongestSilence(AudioOf(said)), 700u * 16);
    EXPECT_EQ(LinesOf(said).back(), "702 END");
}

TEST_F(Module, StopEndsTheMessageAtOnceAndTheSameEngineSpeaksTheNext) {
    const auto module = Started();
    ASSERT_TRUE(Begun(*module, LongText()));
    const std::vector<pid_t> engines = Children(module->Pid(), "mbrola");
    ASSERT_EQ(engines.size(), 1u);
    module->Send("STOP\n");
    const auto stopped = module->Until(EndsMessage, 2s);
    ASSERT_TRUE(stopped) << ::testing::PrintToString(LinesOf(module->got));
    EXPECT_EQ(stopped->back().line, "703 STOP");
    // A STOP with nothing to stop says nothing.
    module->Send("STOP\n");
    const std::vector<Said> next = Spoken(*module, "SPEAK", "<speak>Kot pije mleko.</speak>");
    EXPECT_EQ(LinesOf(next), (std::vector<std::string>{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING", "701 BEGIN", "702 END"}));
    EXPECT_NEAR(static_cast<double>(AudioOf(next).size()), static_cast<double>(TextMode("Kot pije mleko.").size()), 160.0)
        << "the cancelled message's audio came with the next";
    EXPECT_EQ(Children(module->Pid(), "mbrola"), engines) << "the engine was started again";
}

TEST_F(Module, PauseStopsAtTheNextMarkAndTheRestGoesOnFromThere) {
    const auto module = Started();
    const std::string first = "Pierwsze zdanie jest tutaj.";
    ASSERT_TRUE(Begun(*module, first + "<mark name=\"__spd_0\"/> Drugie zdanie jest tutaj.<mark name=\"__spd_1\"/> Trzecie."));
    module->Send("PAUSE\n");
    const auto paused = module->Until(EndsMessage);
    ASSERT_TRUE(paused) << ::testing::PrintToString(LinesOf(module->got));
    const std::vector<std::string> lines = LinesOf(*paused);
    EXPECT_EQ(lines, (std::vector<std::string>{"700-__spd_0", "700 INDEX MARK", "704 PAUSE"}));
    // Its audio is the first sentence's, to its end, and nothing after the mark.
    EXPECT_TRUE(AudioOf(*paused) == TextMode(first)) << AudioOf(*paused).size() << " samples";
    // The server sends the rest from the mark on.
    const std::vector<Said> rest = Spoken(*module, "SPEAK", "<speak> Drugie zdanie jest tutaj.<mark name=\"__spd_0\"/> Trzecie.</speak>");
    EXPECT_EQ(LinesOf(rest).back(), "702 END");
}

TEST_F(Module, SaysCharactersAndKeysByTheirPolishNames) {
    struct Case {
        const char* command;
        std::string data;
        std::string words;  // what the text mode says for the same
        std::map<std::string, std::string> settings;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"CHAR", "b", "be", {}, {}},
        {"CHAR", "w", "wu", {}, {}},
        {"CHAR", "ż", "żet", {}, {}},
        {"CHAR", "ą", "a z ogonkiem", {}, {}},
        {"CHAR", "7", "siedem", {}, {}},
        {"CHAR", ".", "kropka", {}, {}},
        {"CHAR", "space", "spacja", {}, {}},
        {"CHAR", "Ż", "żet", {}, {}},
        {"CHAR", "Ż", "duże żet", {{"cap_let_recogn", "spell"}}, {}},
        {"CHAR", "B", "be", {{"cap_let_recogn", "icon"}}, {"--pitch", "130"}},
        {"KEY", "space", "spacja", {}, {}},
        {"KEY", "enter", "enter", {}, {}},
        {"KEY", "shift_ż", "szift żet", {}, {}},
        {"KEY", "control_alt_delete", "kontrol alt dilit", {}, {}},
        {"KEY", "kp-*", "gwiazdka na klawiaturze numerycznej", {}, {}},
        {"KEY", "up", "strzałka w górę", {}, {}},
        {"KEY", "f12", "ef dwanaście", {}, {}},
        {"KEY", "tab", "tabulator", {}, {}},
        // A character without a name says what it is and its code, never nothing.
        {"CHAR", "\t", "tabulator", {}, {}},
        {"CHAR", "\xE2\x80\x8B", "spacja o zerowej szerokości", {}, {}},
        {"CHAR", "\xF0\x9F\x98\x80", "emoji o kodzie jeden ef sześć zero zero", {}, {}},
        {"CHAR", "\xE6\x97\xA5", "znak chiński o kodzie sześć pięć e pięć", {}, {}},
        {"KEY", Repeated("kp-", 100000) + "a", "a na klawiaturze numerycznej", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.data);
        EXPECT_TRUE(FirstAudio(c.command, c.data, c.settings) == TextMode(c.words, c.options));
    }
}

TEST_F(Module, HonoursEachSetting) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> settings;
        std::string ssml;
        std::string words;  // what the text mode says for the same
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"rate", {{"rate", "100"}}, "Kot pije mleko.", "Kot pije mleko.", {"--rate", "300"}},
        {"slow rate", {{"rate", "-100"}}, "Kot pije mleko.", "Kot pije mleko.", {"--rate", "50"}},
        {"pitch", {{"pitch", "-40"}}, "Kot pije mleko.", "Kot pije mleko.", {"--pitch", "80"}},
        {"volume", {{"volume", "0"}}, "Kot pije mleko.", "Kot pije mleko.", {"--volume", "50"}},
        {"no volume", {{"volume", "-100"}}, "Kot pije mleko.", "Kot pije mleko.", {"--volume", "0"}},
        {"punctuation none", {{"punctuation_mode", "none"}}, "Kot, pies; mysz (tak)!", "Kot, pies; mysz (tak)!", {}},
        {"punctuation some", {{"punctuation_mode", "some"}}, "Ala &amp; kot @ dom, 5%.", "Ala ampersand kot małpa dom, 5 procent .", {}},
        {"punctuation most", {{"punctuation_mode", "most"}}, "Kot, pies; mysz.", "Kot, pies średnik; mysz.", {}},
        {"punctuation all", {{"punctuation_mode", "all"}}, "Kot, pies!", "Kot przecinek, pies wykrzyknik!", {}},
        {"the server's own marks for some", {{"punctuation_mode", "some"}, {"punctuation_some", ","}}, "Kot, pies.", "Kot przecinek, pies.", {}},
        {"spelling", {{"spelling_mode", "on"}}, "Ala ma", "a el a, em a", {}},
        {"spelling with capitals said", {{"spelling_mode", "on"}, {"cap_let_recogn", "spell"}}, "Ala", "duże a el a", {}},
        {"SSML's say-as and sub, as -m reads them", {},
         "<say-as interpret-as=\"characters\">Ala</say-as> <sub alias=\"pies\">P</sub>",
         "<speak><say-as interpret-as=\"characters\">Ala</say-as> <sub alias=\"pies\">P</sub></speak>", {"-m"}},
        {"a voice type", {{"voice", "female2"}}, "Kot.", "Kot.", {}},
        {"the voice by name", {{"synthesis_voice", "pl1"}}, "Kot.", "Kot.", {}},
        {"a language the voice is not of", {{"language", "szl"}}, "Gęślą jaźń.", "Gęślą jaźń.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FirstAudio("SPEAK", "<speak>" + c.ssml + "</speak>", c.settings) == TextMode(c.words, c.options));
    }
}

TEST_F(Module, QuitEndsTheEngineAndTheModule) {
    const auto module = Started();
    Spoken(*module, "SPEAK", "<speak>Kot.</speak>");
    const std::vector<pid_t> engines = Children(module->Pid(), "mbrola");
    ASSERT_EQ(engines.size(), 1u);
    module->Send("QUIT\n");
    const auto quit = module->UntilLine("210 ");
    ASSERT_TRUE(quit);
    EXPECT_EQ(LinesOf(*quit), std::vector<std::string>{"210 OK QUIT"});
    EXPECT_EQ(module->Exit(5s), 0);
    EXPECT_EQ(kill(engines[0], 0), -1) << "the engine outlived the module";
    EXPECT_EQ(module->LogText(), "");
}

TEST_F(Module, AnEngineThatDiesEndsItsMessageAndTheNextStartsAnother) {
    const auto module = Started();
    ASSERT_TRUE(Begun(*module, LongText()));
    const std::vector<pid_t> engines = Children(module->Pid(), "mbrola");
    ASSERT_EQ(engines.size(), 1u);
    kill(engines[0], SIGKILL);
    const auto ended = module->Until(EndsMessage, 5s);
    ASSERT_TRUE(ended) << ::testing::PrintToString(LinesOf(module->got));
    EXPECT_EQ(ended->back().line, "703 STOP");
    EXPECT_NE(module->LogText().find("sd_mowa: the speech engine /usr/bin/mbrola ended (killed by signal 9, Killed); the "
                                     "next message starts the engine again\n"),
              std::string::npos)
        << module->LogText();
    const std::vector<Said> next = Spoken(*module, "SPEAK", "<speak>Kot pije mleko.</speak>");
    EXPECT_EQ(LinesOf(next).back(), "702 END");
    EXPECT_TRUE(AudioOf(next) == TextMode("Kot pije mleko.")) << "the new engine's first speech is the text mode's";
}

// A message in flight always ends, and a new INIT or AUDIO takes over only from the next.
TEST_F(Module, InitOrAudioDuringAMessageLetsItEnd) {
    {
        const auto module = Started();
        module->Send(Settings());
        ASSERT_TRUE(module->UntilLine("203 OK SETTINGS RECEIVED"));
        module->Send(Message("SPEAK", "<speak>Kot pije mleko.</speak>") + "INIT\n");
        const auto ended = module->Until(EndsMessage, 5s);
        ASSERT_TRUE(ended) << ::testing::PrintToString(LinesOf(module->got));
        ASSERT_TRUE(module->UntilLine("299 ", 10s));
        const std::vector<Said> next = Spoken(*module, "SPEAK", "<speak>Pies je.</speak>");
        EXPECT_EQ(LinesOf(next), (std::vector<std::string>{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING", "701 BEGIN", "702 END"}));
    }
    {
        const auto module = Started();
        const std::string text = "Pierwsze zdanie jest tutaj. Drugie zdanie jest tutaj.";
        ASSERT_TRUE(Begun(*module, text));
        module->Send(kServerAudio);
        ASSERT_TRUE(module->UntilLine("203 OK AUDIO", 2s));
        const auto ended = module->Until(EndsMessage, 15s);
        ASSERT_TRUE(ended) << "the message never ended";
        EXPECT_EQ(ended->back().line, "702 END");
        EXPECT_EQ(LinesOf(Spoken(*module, "SPEAK", "<speak>Pies je.</speak>")).back(), "702 END");
    }
}

// An engine that stops answering is ended within seconds, its message with it, and the next
// message speaks on a new one; an engine that died between messages is started again.
TEST_F(Module, AHungOrDeadEngineNeverSilencesTheNextMessage) {
    const auto module = Started();
    ASSERT_TRUE(Begun(*module, LongText()));
    const std::vector<pid_t> engines = Children(module->Pid(), "mbrola");
    ASSERT_EQ(engines.size(), 1u);
    ASSERT_EQ(kill(engines[0], SIGSTOP), 0);
    module->Send("STOP\n");
    ASSERT_TRUE(module->Until(EndsMessage, 2s));
    const std::vector<Said> afterHung = Spoken(*module, "SPEAK", "<speak>Kot pije mleko.</speak>");
    EXPECT_EQ(LinesOf(afterHung).back(), "702 END");
    EXPECT_FALSE(AudioOf(afterHung).empty());
    // Ended for giving nothing, or (when the system hangs up a stopped process whose group is
    // orphaned) found dead before the message was heard: either way a new engine speaks.
    const std::string log = module->LogText();
    EXPECT_TRUE(log.find("gave nothing for 3 s; it was ended") != std::string::npos ||
                log.find("before the message was heard; a new engine speaks it") != std::string::npos)
        << log;
    EXPECT_TRUE(Eventually([&] { return !StatOf(engines[0]); })) << "the hung engine was not reaped";

    const std::vector<pid_t> idle = Children(module->Pid(), "mbrola");
    ASSERT_EQ(idle.size(), 1u);
    ASSERT_EQ(kill(idle[0], SIGKILL), 0);
    ASSERT_TRUE(Eventually([&] {
        const std::optional<ProcessStat> engine = StatOf(idle[0]);
        return !engine || engine->state == 'Z';
    }));
    const std::vector<Said> afterDead = Spoken(*module, "SPEAK", "<speak>Kot pije mleko.</speak>");
    EXPECT_EQ(LinesOf(afterDead), (std::vector<std::string>{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING", "701 BEGIN", "702 END"}));
    EXPECT_TRUE(AudioOf(afterDead) == TextMode("Kot pije mleko.")) << AudioOf(afterDead).size() << " samples";
}

// Silence is made as it plays, and a pause with no mark ahead keeps the pace of the playing.
TEST_F(Module, BreaksAndAPauseWithoutAMarkKeepMemoryAndPaceBounded) {
    {
        const auto module = Started();
        ASSERT_TRUE(Begun(*module, Repeated("<break time=\"10s\"/>", 1000) + "Kot."));
        EXPECT_FALSE(module->Until([](const std::string&) { return false; }, 1500ms)) << "only audio comes";
        EXPECT_LT(ResidentKilobytes(module->Pid()), 60 * 1024) << "10,000 s of silence were made at once";
        EXPECT_LT(SamplesIn(module->got), 16000u * 4) << "the silence went out faster than it plays";
        module->Send("STOP\n");
        ASSERT_TRUE(module->Until(EndsMessage, 2s));
    }
    {
        // A thousand commas are one pause, not a hundred seconds of silence.
        const auto module = Started();
        const std::vector<Said> said = Spoken(*module, "SPEAK", "<speak>Tak" + Repeated(",", 1000) + " nie.</speak>");
        EXPECT_EQ(LinesOf(said).back(), "702 END");
        EXPECT_LT(SamplesIn(said), 16000u * 3);
    }
    {
        const auto module = Started();
        ASSERT_TRUE(Begun(*module, LongText()));
        module->Send("PAUSE\n");
        EXPECT_FALSE(module->Until(EndsMessage, 2s)) << "the message went on";
        EXPECT_LT(SamplesIn(module->got), 16000u * 5) << "a pause with no mark ahead rushed the message";
        module->Send("STOP\n");
        ASSERT_TRUE(module->Until(EndsMessage, 2s));
    }
}

// A line over 1 MB and a message over 16 MB are cut there, the log says so, and the marks past
// the cut are still reported as the message ends.
TEST_F(Module, AMessageCutForItsLengthStillReportsItsMarks) {
    const std::string tags = Repeated("<b>", 333333);  // a megabyte less one byte that says nothing
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"a long line", "<speak>Kot." + tags + tags + "<mark name=\"late\"/>Pies.</speak>"},
        {"a long message", "<speak>Kot." + Repeated(tags + "\n", 17) + "<mark name=\"late\"/>Pies.</speak>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto module = Started();
        const std::vector<Said> said = Spoken(*module, "SPEAK", c.data);
        const std::vector<std::string> lines = LinesOf(said);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                  (std::vector<std::string>{"700-late", "700 INDEX MARK", "702 END"}));
        EXPECT_NE(module->LogText().find("was cut there; the 1 marks past the cut are reported as it ends"), std::string::npos)
            << module->LogText();
    }
}

}  // namespace
