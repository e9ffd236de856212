#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/sentence_split.h"

namespace {

std::vector<std::string> Split(const std::string& text, std::size_t pieceBytes = 0) {
    SentenceSplitter splitter;
    std::vector<std::string> sentences;
    if (pieceBytes == 0) {
        splitter.Feed(text, sentences);
    } else {
        for (std::size_t at = 0; at < text.size(); at += pieceBytes) splitter.Feed(text.substr(at, pieceBytes), sentences);
    }
    splitter.Finish(sentences);
    return sentences;
}

using Sentences = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string text;
    Sentences sentences;
};

TEST(SentenceSplitter, EndsSentencesAtMarksAndEmptyLines) {
    const SplitCase cases[] = {
        {"one", "Kot pije.", {"Kot pije."}},
        {"no mark", "Kot pije", {"Kot pije"}},
        {"three marks", "Kot pije. Pies je? Tak!", {"Kot pije.", "Pies je?", "Tak!"}},
        {"a run of marks is one end", "Co?! No... dobrze.", {"Co?!", "No...", "dobrze."}},
        {"mark inside a word", "Ma 3.5 kg.x i 2.", {"Ma 3.5 kg.x i 2."}},
        {"mark before a quote stays", "\"Tak.\" Rzekł.", {"\"Tak.\" Rzekł."}},
        {"line break is a space", "Kot\npije\r\nmleko.", {"Kot pije mleko."}},
        {"empty line ends a paragraph", "Tytul\n\nKot pije", {"Tytul", "Kot pije"}},
        {"blank line counts as empty", "Tytul\n \t\r\nKot", {"Tytul", "Kot"}},
        {"mark at line end", "Kot.\nPies.", {"Kot.", "Pies."}},
        {"tab after a mark", "Kot.\tPies.", {"Kot.", "Pies."}},
        {"white space around", "  \n\n Kot  pije. \n\n\n ", {"Kot  pije."}},
        {"inner white space stays", "Kot\tpije\fmleko.", {"Kot\tpije\fmleko."}},
        {"only white space", " \n\t\n", {}},
        {"nothing", "", {}},
        {"lone marks", "... !", {"...", "!"}},
        {"UTF-8 letters", "Żółw. Ćma!", {"Żółw.", "Ćma!"}},
        {"852 bytes", "\xBD\xA2\x88w. \x8F" "ma!", {"\xBD\xA2\x88w.", "\x8F" "ma!"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Split(c.text), c.sentences) << c.name;
        // Sentences must not depend on how the bytes arrive.
        EXPECT_EQ(Split(c.text, 1), c.sentences) << c.name << ", byte by byte";
    }
}

TEST(SentenceSplitter, KnowsAbbreviationsOrdinalsAndInitials) {
    const SplitCase cases[] = {
        {"never ends", "Jem np. jabłka. Kot.", {"Jem np. jabłka.", "Kot."}},
        {"never ends, before a capital", "Był tam m.in. Kowalski.", {"Był tam m.in. Kowalski."}},
        {"a capital first letter", "Np. jabłka. Kot.", {"Np. jabłka.", "Kot."}},
        {"in brackets", "Owoce (np. jabłka) są.", {"Owoce (np. jabłka) są."}},
        {"written with a full stop it does not need", "Przyszedł dr. Nowak.", {"Przyszedł dr. Nowak."}},
        {"ends before a capital", "Mam jabłka itd. Potem pójdę.", {"Mam jabłka itd.", "Potem pójdę."}},
        {"goes on before a small letter", "Mam jabłka itd. i gruszki.", {"Mam jabłka itd. i gruszki."}},
        {"ends at the text's end", "Było to w 2026 r.", {"Było to w 2026 r."}},
        {"the year before a capital", "W 2026 r. Kowalski był.", {"W 2026 r.", "Kowalski był."}},
        {"a Polish capital in UTF-8", "Był 2026 r. Żaden kot.", {"Był 2026 r.", "Żaden kot."}},
        {"a Polish small letter in UTF-8", "Był 2026 r. żaden kot.", {"Był 2026 r. żaden kot."}},
        {"a Polish capital in 852", "By\x88 2026 r. \xBD" "aden.", {"By\x88 2026 r.", "\xBD" "aden."}},
        {"a Polish small letter in 852", "By\x88 2026 r. \xBE" "aden.", {"By\x88 2026 r. \xBE" "aden."}},
        {"852's capital O-acute looks like a UTF-8 lead byte", "Rok 2026 r. \xE0" "dz.", {"Rok 2026 r.", "\xE0" "dz."}},
        {"an ordinal with a dot", "Zajął 3. miejsce. Kot.", {"Zajął 3. miejsce.", "Kot."}},
        {"a number ends before a capital", "Mam 3. Potem nic.", {"Mam 3.", "Potem nic."}},
        {"a roman numeral", "Rządził Ludwik XIV. Potem nie.", {"Rządził Ludwik XIV.", "Potem nie."}},
        {"an initial", "Pisał J. Kowalski. Kot.", {"Pisał J. Kowalski.", "Kot."}},
        {"a line break after the abbreviation", "Mam itd.\nPotem.", {"Mam itd.", "Potem."}},
        {"an empty line after the abbreviation", "Mam np.\n\nPotem.", {"Mam np.", "Potem."}},
        {"not a lone full stop", "Mam itd.. Potem? Tak.", {"Mam itd..", "Potem?", "Tak."}},
        {"an ordinary word", "Kot pije. mleko.", {"Kot pije.", "mleko."}},
        {"the typographic ellipsis", "No\u2026 dobrze. Tak\u2026", {"No\u2026", "dobrze.", "Tak\u2026"}},
        {"a broken byte and a space after it", "Jest itd. \xFC np. ala.", {"Jest itd.", "\xFC np. ala."}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(Split(c.text), c.sentences) << c.name;
        EXPECT_EQ(Split(c.text, 1), c.sentences) << c.name << ", byte by byte";
    }
}

TEST(SentenceSplitter, EndsARunWithoutEndAtItsLastWhiteSpace) {
    const std::size_t limit = SentenceSplitter::kMaxSentenceBytes;
    const std::string head(limit - 10, 'a');
    const std::string tail(20, 'b');
    EXPECT_EQ(Split(head + " " + tail + ". Kot."), (Sentences{head, tail + ".", "Kot."}));

    // Without white space the cut falls between characters, never inside one.
    std::string letters;
    while (letters.size() <= limit) letters += "\xC5\xBC";
    const Sentences cut = Split(letters, 4096);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size() % 2, 0u);
    EXPECT_LE(cut[0].size(), limit);
    EXPECT_EQ(cut[0] + cut[1], letters);
}

struct CutCase {
    const char* name;
    std::string sentence;
    std::size_t limit;
    Sentences pieces;
};

TEST(CutAtSpaces, CutsAtTheLastSpaceWithinTheLimit) {
    const CutCase cases[] = {
        {"fits", "ala ma kota", 11, {"ala ma kota"}},
        {"one over", "ala ma kota", 10, {"ala ma", "kota"}},
        {"space right at the limit", "ala ma kota", 6, {"ala ma", "kota"}},
        {"several pieces", "aa bb cc dd ee", 5, {"aa bb", "cc dd", "ee"}},
        {"no space: cut at the limit", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"runs of spaces", "aa    bb  cc", 4, {"aa", "bb", "cc"}},
        {"spaces around", "  aa bb  ", 9, {"aa bb"}},
        {"only spaces", "     ", 3, {}},
        {"empty", "", 3, {}},
    };
    for (const CutCase& c : cases) EXPECT_EQ(CutAtSpaces(c.sentence, c.limit), c.pieces) << c.name;
}

TEST(CutAtSpaces, KeepsEveryWordOfALongSentence) {
    std::string sentence;
    for (int i = 0; sentence.size() < 20000; ++i) sentence += "slowo" + std::to_string(i) + " ";
    const Sentences pieces = CutAtSpaces(sentence, 3999);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), 3999u);
        joined += piece + " ";
    }
    EXPECT_EQ(joined, sentence);
    EXPECT_GE(pieces.size(), 5u);
}

}  // namespace
