#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/reading_examples.h"
#include "tests/support/test_files.h"

// Words in sentences as the whole program writes them: the dialogue's fonik.pho and the text
// mode's --pho file hold the same sounds, after every mend of the typed text, the letter rules
// and the voicing pass.
namespace {

struct Said {
    const char* typed;  // UTF-8
    const char* sounds;  // the phones of the file, "_" for each pause between them
    const char* textSounds = nullptr;  // the text mode's, where its reading of numbers differs
};

const Said kSentences[] = {
    // Letters Polish does not use.
    {u8"Müller", "m u l l e r"},
    {u8"Dvořák", "d v o r a k"},
    {u8"Ibáñez", "i b a n e s"},
    // Foreign letters.
    {u8"taxi", "t a k s i"},
    {u8"xero", "k s e r o"},
    {u8"quiz", "k f i s"},
    {u8"Iraq", "i r a k"},
    {u8"VAT", "v a t"},
    // Marks the voice cannot speak.
    {u8"Dobra - zgodził się troll.", "d o b r a _ z g o dz' i w s' e t r o l l"},
    {u8"Mówią: Obyś żył", "m u v j o~ _ o b I z' Z I w"},
    {u8"słowo – słowo", "s w o v o _ s w o v o"},
    {u8"1-2", "j e d e n _ d v a", "j e d e n d o d v u x"},  // a range: jeden do dwóch
    {u8"ja -- by", "j a b I"},
    {u8"6-latkami", "S e s' ts' l a t k a m i", "S e s' ts' o l a t k a m i"},  // sześciolatkami
    {u8"Polsko-Japońskiej", "p o l s k o j a p o n' s k j e j"},
    // Letter rules.
    {u8"będę pisać", "b e n d e p i s a ts'"},
    {u8"chwilę", "x f i l e"},
    {u8"Kocham cię.", "k o x a m ts' e"},
    {u8"boli i", "b o l i i"},
    {u8"dieta", "d j e t a"},
    {u8"studio", "s t u d j o"},
    {u8"szczególnej", "S tS e g u l n e j"},
    {u8"lśnią", "l s' n' o~"},
    {u8"myśl dobrze", "m I s' l d o b Z e"},
    {u8"studencie", "s t u d e n' ts' e"},
    {u8"Handzia", "x a n' dz' a"},
    {u8"sen się", "s e n s' e"},
    {u8"wąchać", "v o~ x a ts'"},
    {u8"Australia", "a w s t r a l j a"},
    {u8"aula", "a w l a"},
    {u8"eukaliptus", "e w k a l i p t u s"},
    {u8"nauka", "n a u k a"},
    {u8"zauważyć", "z a u v a Z I ts'"},
    // The voicing pass.
    {u8"przed domem", "p S e d d o m e m"},
    {u8"jest gotowy", "j e z d g o t o v I"},
    {u8"pięć groszy", "p j e n' dz' g r o S I"},
    {u8"z sobą", "s s o b o~"},
    {u8"z bratem", "z b r a t e m"},
    {u8"nad morzem", "n a t m o Z e m"},
    {u8"jadł obiad", "j a t w o b j a t"},
    {u8"padł.", "p a t w"},
    {u8"w ogrodzie", "v o g r o dz' e"},
    {u8"W ogrodzie", "v o g r o dz' e"},
    {u8"W oknie", "v o k n' e"},
    {u8"z nami", "z n a m i"},
    {u8"a wszystko", "a f S I s t k o"},
    {u8"czwórka", "tS f u r k a"},
    {u8"szwedzki", "S f e ts k i"},
    {u8"swój", "s f u j"},
    {u8"w Polsce", "f p o l s ts e"},
    {u8"ale wtedy", "a l e f t e d I"},
};

// The symbols of a phoneme file, a run of silences written as one "_", those at its ends left out.
std::string Sounds(const std::string& phonemeFile) {
    std::vector<std::string> symbols;
    std::istringstream lines(phonemeFile);
    for (std::string line; std::getline(lines, line);) {
        const std::string symbol = line.substr(0, line.find(' '));
        if (symbol != "_" || (!symbols.empty() && symbols.back() != "_")) symbols.push_back(symbol);
    }
    if (!symbols.empty() && symbols.back() == "_") symbols.pop_back();
    std::string sounds;
    for (const std::string& symbol : symbols) sounds += (sounds.empty() ? "" : " ") + symbol;
    return sounds;
}

class Pronunciation : public ::testing::Test {
protected:
    // The phoneme file the dialogue writes for the typed line.
    std::string FromTheDialogue(const std::string& typed) {
        const ProcessResult run = TypeIntoTheDialogue(typed, dir.path());
        EXPECT_EQ(run.status, 0) << typed << "\n" << run.err;
        return ReadFile(dir.path() / "fonik.pho");
    }

    // The --pho file of the text mode speaking the text.
    std::string FromTheTextMode(const std::string& text, const std::vector<std::string>& options_ = {}) {
        RunOptions options;
        options.workDir = dir.path();
        options.set["LC_ALL"] = "C.UTF-8";
        options.args = {"-q", "-w", "speech.wav", "--pho", "text.pho"};
        options.args.insert(options.args.end(), options_.begin(), options_.end());
        options.args.insert(options.args.end(), {"--", text});
        const ProcessResult run = RunProgram(options);
        EXPECT_EQ(run.status, 0) << text << "\n" << run.err;
        return ReadFile(dir.path() / "text.pho");
    }

    const TempDir dir;
};

TEST_F(Pronunciation, TheDialogueAndTheTextModeWriteTheSoundsOfPolish) {
    for (const Said& said : kSentences) {
        EXPECT_EQ(Sounds(FromTheDialogue(said.typed)), said.sounds) << "typed \"" << said.typed << "\"";
        EXPECT_EQ(Sounds(FromTheTextMode(said.typed)), said.textSounds ? said.textSounds : said.sounds)
            << "text \"" << said.typed << "\"";
    }
}

// The contour follows the last mark that is not a space: a space or a closing quote after the
// full stop leaves the statement's fall, a closing bracket or a colon is a comma, and a bracket
// that closes right before the full stop leaves the pause to it.
TEST_F(Pronunciation, TheLastMarkChoosesTheContour) {
    const struct {
        const char* typed;
        const char* sameAs;
    } cases[] = {
        {"Kot pije mleko. ", "Kot pije mleko."},
        {u8"Powiedział \"tak.\"", u8"Powiedział tak."},
        {u8"Powiedział „tak.”", u8"Powiedział tak."},
        {"Kot pije mleko)", "Kot pije mleko,"},
        {"Kot pije mleko:", "Kot pije mleko,"},
        {"Kot pije (mleko).", "Kot pije, mleko."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromTheDialogue(c.typed), FromTheDialogue(c.sameAs)) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(FromTheTextMode(c.typed), FromTheTextMode(c.sameAs)) << "text \"" << c.typed << "\"";
    }
    EXPECT_NE(FromTheDialogue("Kot pije mleko."), FromTheDialogue("Kot pije mleko,"));
}

// The text mode reads numbers, dates, units, abbreviations, acronyms and addresses as the words
// a Polish reader says, and then speaks them as those words written out (with the plain
// prosody, as the dialogue speaks them typed); with --digits it reads each digit as the
// dialogue does.
TEST_F(Pronunciation, TheTextModeSpeaksWhatIsWrittenAsItsPolishWords) {
    for (const ReadingExample& example : kReadingExamples) {
        EXPECT_EQ(FromTheTextMode(example.written, {"--plain-prosody"}), FromTheDialogue(example.words))
            << "text \"" << example.written << "\"";
        EXPECT_EQ(FromTheTextMode(example.written), FromTheTextMode(example.words)) << "text \"" << example.written << "\"";
    }
    for (const char* digits : {"Mam 12 kotów.", "W 2024 roku było 366 dni."}) {
        EXPECT_EQ(FromTheTextMode(digits, {"--plain-prosody", "--digits"}), FromTheDialogue(digits))
            << "text \"" << digits << "\"";
    }
}

}  // namespace
