#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/console_capture.h"
#include "tests/support/sentence_notation.h"
#include "tests/support/stage_cases.h"

namespace {

using LetterTest = int (CSentence::*)(int index) const;

struct NamedTest {
    const char* name;
    LetterTest test;
};

const NamedTest kClassTests[] = {
    {"IsVoicelessAt", &CSentence::IsVoicelessAt},
    {"IsVoicedAt", &CSentence::IsVoicedAt},
    {"IsVowelAt", &CSentence::IsVowelAt},
    {"IsVowelLetterAt", &CSentence::IsVowelLetterAt},
    {"IsPlosiveAt", &CSentence::IsPlosiveAt},
    {"IsConsonantLetterAt", &CSentence::IsConsonantLetterAt},
};

int CharAt(const std::string& text, int index, const std::string& letter) {
    return CSentence::Made(CString(text))->IsCharAt(index, CString(letter));
}

struct OutsideCase {
    const char* text;
    int index;
};

TEST(LetterTests, AnswerMinusOneOutsideTheText) {
    const OutsideCase cases[] = {{"a", -1}, {"ab", 2}, {"", 0}, {"", -1}, {" ", 1}};
    for (const OutsideCase& c : cases) {
        auto sentence = CSentence::Made(CString(c.text));
        for (const NamedTest& t : kClassTests) {
            EXPECT_EQ((sentence.get()->*t.test)(c.index), -1) << t.name << " on \"" << c.text << "\" at " << c.index;
        }
        EXPECT_EQ(sentence->IsCharAt(c.index, "a"), -1) << "\"" << c.text << "\" at " << c.index;
        EXPECT_EQ(sentence->IsCharAt(c.index, " "), -1) << "\"" << c.text << "\" at " << c.index;
    }
}

struct ClassSet {
    LetterTest test;
    const char* name;
    std::string members;
};

// Every byte but the space, alone in the text: exactly the class's own bytes answer 1, so no
// capital, no other Polish letter and no byte of another code page slips in.
TEST(LetterTests, ClassesHoldExactlyTheirBytes) {
    const ClassSet sets[] = {
        {&CSentence::IsVoicelessAt, "IsVoicelessAt", std::string("cfkpsth\x98\x86\x01")},  // \x01: the s of x
        {&CSentence::IsVoicedAt, "IsVoicedAt", "bdgz\xBE"},
        {&CSentence::IsVowelAt, "IsVowelAt", "aeiouy\xA9\xB9"},
        {&CSentence::IsVowelLetterAt, "IsVowelLetterAt", "aeiouy\xA9\xB9\xA2"},
        {&CSentence::IsPlosiveAt, "IsPlosiveAt", "bdgkpt"},
        {&CSentence::IsConsonantLetterAt, "IsConsonantLetterAt",
         std::string("bcdfghjklmnpqrstvwxz\x86\x88\xE4\x98\xAB\xBE\x01")},
    };
    for (const ClassSet& set : sets) {
        for (int byte = 0; byte < 256; ++byte) {
            if (byte == ' ') continue;
            const char letter = static_cast<char>(byte);
            const int expected = set.members.find(letter) != std::string::npos ? 1 : 0;
            EXPECT_EQ((CSentence::Made(CString(std::string(1, letter))).get()->*set.test)(0), expected)
                << set.name << std::hex << " byte 0x" << byte;
        }
    }
}

struct ClassCase {
    LetterTest test;
    const char* name;
    const char* text;
    int index;
    int expected;
};

TEST(LetterTests, LookThroughOneSpaceForwardOnly) {
    const ClassCase cases[] = {
        {&CSentence::IsVowelAt, "IsVowelAt", " a", 0, 1},
        {&CSentence::IsVowelAt, "IsVowelAt", " a", 1, 1},
        {&CSentence::IsVowelAt, "IsVowelAt", "  a", 0, 0},   // only one space
        {&CSentence::IsVowelAt, "IsVowelAt", "a ", 1, 0},    // the space ends the text
        {&CSentence::IsVowelAt, "IsVowelAt", "a b", 1, 0},   // never backward
        {&CSentence::IsVowelAt, "IsVowelAt", " \xA2", 0, 0}, // o-acute is no vowel
        {&CSentence::IsVowelLetterAt, "IsVowelLetterAt", "\xA2", 0, 1},  // but a vowel letter
        {&CSentence::IsVowelLetterAt, "IsVowelLetterAt", " \xA2", 0, 0},  // that never looks through
        {&CSentence::IsVowelLetterAt, "IsVowelLetterAt", " a", 0, 0},
        {&CSentence::IsVoicelessAt, "IsVoicelessAt", "a k", 1, 1},
        {&CSentence::IsVoicelessAt, "IsVoicelessAt", "k a", 1, 0},
        {&CSentence::IsVoicelessAt, "IsVoicelessAt", " h", 0, 1},
        {&CSentence::IsVoicedAt, "IsVoicedAt", " \xBE", 0, 1},
        {&CSentence::IsVoicedAt, "IsVoicedAt", " \xAB", 0, 0},
        {&CSentence::IsVoicedAt, "IsVoicedAt", " ", 0, 0},
        {&CSentence::IsPlosiveAt, "IsPlosiveAt", " p", 0, 0},
        {&CSentence::IsPlosiveAt, "IsPlosiveAt", "a p", 2, 1},
        {&CSentence::IsConsonantLetterAt, "IsConsonantLetterAt", " k", 0, 0},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ((CSentence::Made(CString(c.text)).get()->*c.test)(c.index), c.expected)
            << c.name << " on \"" << c.text << "\" at " << c.index;
    }
}

struct CharCase {
    const char* text;
    int index;
    const char* letter;
    int expected;
};

TEST(LetterTests, IsCharAtFoldsAsciiCaseOnlyAndSeesOneByte) {
    const CharCase cases[] = {
        {"i", 0, "i", 1},
        {"I", 0, "i", 1},
        {"i", 0, "I", 1},
        {"ab", 0, "ab", 0},      // a two-letter string matches nowhere
        {"ab", 1, "ab", 0},
        {"a", 0, "", 0},
        {"a b", 1, " ", 1},
        {"a b", 1, "b", 0},      // no look-through
        {"\xA9", 0, "\xA9", 1},
        {"\xA4", 0, "\xB9", 0},  // a capital of code page 852 is not folded
        {"\x88", 0, "l", 0},
        {"\xBE", 0, "\xAB", 0},
    };
    for (const CharCase& c : cases) {
        EXPECT_EQ(CharAt(c.text, c.index, c.letter), c.expected)
            << "\"" << c.letter << "\" in \"" << c.text << "\" at " << c.index;
    }
}

TEST(ElideL, DropsAnLBetweenTwoConsonantLetters) {
    const LineTextCase cases[] = {
        {"klk", "kk"},
        {"my\x98lcie", "my\x98" "cie"},
        {"k\x88lk", "k\x88k"},    // l-stroke is a consonant letter
        {"xlk", "k\x01k"},        // so is the s of x
        {"KLK", "kk"},           // lowercased first
        // Kept next to a vowel letter, o-acute too.
        {"la", "la"},
        {"ala", "ala"},
        {"szczeg\xA2lnej", "szczeg\xA2lnej"},
        {"\xA9lk", "\xA9lk"},
        // Kept next to a space, a mark or the text's edge.
        {"l", "l"},
        {"kl", "kl"},
        {"l\x98ni", "l\x98ni"},
        {"my\x98l dobrze", "my\x98l dobrze"},
        {"a lk", "a lk"},
        {"kl.", "kl."},
        {"kl,k", "kl,k"},
        {"kllk", "klk"},         // the l that moves up is not looked at
        {"klllk", "klk"},
        {"", ""},
    };
    for (const LineTextCase& c : cases) {
        const ConsoleCapture console;
        auto sentence = CSentence::BuiltThrough(CSentence::Stage::kElideL, CString(c.line));
        const CString& text = sentence->Text();
        EXPECT_EQ(text.Bytes(), c.text) << "line \"" << c.line << "\"";
        // Text and list stay in step for the transcription.
        std::vector<std::string> bytes;
        for (unsigned char byte : text.Bytes()) bytes.push_back(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(SymbolsOf(sentence->List()), bytes) << "line \"" << c.line << "\"";
    }
}

}  // namespace
