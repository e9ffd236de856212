#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/spoken_forms.h"

// What a character, a key, a spelled word and named punctuation are read as.
namespace {

using Texts = std::vector<SpokenText>;

SpokenText Said(const char* text) { return {text, false}; }
SpokenText Raised(const char* text) { return {text, true}; }

TEST(SpokenForms, ACharacterIsItsPolishName) {
    struct Case {
        const char* character;
        CapitalLetters capitals;
        Texts spoken;
    };
    const Case cases[] = {
        {"b", CapitalLetters::kNone, {Said("be")}},
        {"ó", CapitalLetters::kNone, {Said("o z kreską")}},
        {"ź", CapitalLetters::kNone, {Said("ziet")}},
        {"o\xCC\x81", CapitalLetters::kNone, {Said("o z kreską")}},  // o and a combining acute
        {"0", CapitalLetters::kNone, {Said("zero")}},
        {",", CapitalLetters::kNone, {Said("przecinek")}},
        {"@", CapitalLetters::kNone, {Said("małpa")}},
        {"space", CapitalLetters::kNone, {Said("spacja")}},
        {"B", CapitalLetters::kNone, {Said("be")}},
        {"Ł", CapitalLetters::kSpell, {Said("duże eł")}},
        {"Ł", CapitalLetters::kIcon, {Raised("eł")}},
        {"ł", CapitalLetters::kIcon, {Said("eł")}},
        {"ß", CapitalLetters::kNone, {Said("ß")}},  // a Latin letter without a name: as it is
        {"\t", CapitalLetters::kNone, {Said("tabulator")}},
        {"\xE2\x80\x8B", CapitalLetters::kNone, {Said("spacja o zerowej szerokości")}},
        {"\xE2\x80\x94", CapitalLetters::kNone, {Said("pauza")}},
        {"\xE2\x86\x92", CapitalLetters::kNone, {Said("strzałka w prawo")}},
        // Without a name: what it is, and its code.
        {"\xF0\x9F\x98\x80", CapitalLetters::kNone, {Said("emoji o kodzie jeden ef sześć zero zero")}},
        {"\xE6\x97\xA5", CapitalLetters::kNone, {Said("znak chiński o kodzie sześć pięć e pięć")}},
        {"\xD0\x96", CapitalLetters::kNone, {Said("litera cyrylicy o kodzie zero cztery jeden sześć")}},
        {"\xE2\x80\x8E", CapitalLetters::kNone, {Said("znak niewidoczny o kodzie dwa zero zero e")}},
        {"", CapitalLetters::kNone, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterSpoken(c.character, c.capitals), c.spoken) << c.character;
}

TEST(SpokenForms, AKeyIsEachOfItsPartsByName) {
    struct Case {
        const char* key;
        Texts spoken;
    };
    const Case cases[] = {
        {"enter", {Said("enter")}},
        {"backspace", {Said("bekspejs")}},
        {"shift_ż", {Said("szift żet")}},
        {"shift_A", {Said("szift duże a")}},
        {"control_alt_delete", {Said("kontrol alt dilit")}},
        {"kp-enter", {Said("enter na klawiaturze numerycznej")}},
        {"shift_kp-5", {Said("szift pięć na klawiaturze numerycznej")}},
        {"underscore", {Said("podkreślnik")}},
        {"double-quote", {Said("cudzysłów")}},
        {"f24", {Said("ef dwadzieścia cztery")}},
        {"XF86AudioMute", {Said("XF86AudioMute")}},
        {"kp-kp-kp-1", {Said("jeden na klawiaturze numerycznej")}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeySpoken(c.key, CapitalLetters::kSpell), c.spoken) << c.key;

    // A name of the prefix repeated a hundred thousand times is taken apart without recursion.
    std::string repeated;
    for (int i = 0; i < 100000; ++i) repeated += "kp-";
    EXPECT_EQ(KeySpoken(repeated + "a", CapitalLetters::kNone), (Texts{Said("a na klawiaturze numerycznej")}));
    EXPECT_EQ(CharacterSpoken(repeated + "a", CapitalLetters::kNone), (Texts{Said("a na klawiaturze numerycznej")}));
}

TEST(SpokenForms, SpellingNamesEachCharacterAndPausesBetweenWords) {
    EXPECT_EQ(Spelled("Ala ma", CapitalLetters::kNone), Texts{Said("a el a, em a")});
    EXPECT_EQ(Spelled("  Żółw 2!  ", CapitalLetters::kSpell), Texts{Said("duże żet o z kreską eł wu, dwa wykrzyknik")});
    EXPECT_EQ(Spelled("aBc", CapitalLetters::kIcon), (Texts{Said("a"), Raised("be"), Said("ce")}));
    EXPECT_EQ(Spelled("", CapitalLetters::kNone), Texts{});
}

TEST(SpokenForms, EachPunctuationModeNamesItsMarks) {
    struct Case {
        Punctuation mode;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {Punctuation::kNone, "Kot, pies; 5% @ dom.", "Kot, pies; 5% @ dom."},
        {Punctuation::kSome, "Kot, pies; 5% @ dom.", "Kot, pies; 5 procent   małpa  dom."},
        {Punctuation::kMost, "Kot, pies; (5%) dom.", "Kot, pies średnik;  nawias otwierający(5 procent  nawias zamykający) dom."},
        {Punctuation::kAll, "Kot, pies. Tak?", "Kot przecinek, pies kropka. Tak znak zapytania?"},
        {Punctuation::kAll, "Zażółć", "Zażółć"},
        {Punctuation::kAll, "Tak...", "Tak kropka. kropka. kropka."},
        {Punctuation::kAll, "Wstęp ........ 5", "Wstęp  kropka 8 razy. 5"},
        {Punctuation::kSome, "@@@@@@", " małpa 6 razy "},
    };
    for (const Case& c : cases) EXPECT_EQ(WithPunctuationNamed(c.text, {c.mode, {}, {}}), c.named) << c.text;
    PunctuationChoice server{Punctuation::kSome, ",", {}};
    EXPECT_EQ(WithPunctuationNamed("Kot, pies @ dom.", server), "Kot przecinek, pies @ dom.");
    server.level = Punctuation::kMost;
    server.most = "@";
    EXPECT_EQ(WithPunctuationNamed("Kot, pies @ dom.", server), "Kot przecinek, pies  małpa  dom.");
}

}  // namespace
