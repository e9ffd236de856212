#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lexicon/automaton.h"
#include "lexicon/dictionary.h"
#include "lexicon/forms.h"

// The morphological dictionary: the reader of its automaton, its entries and their tags.
namespace {

using lexicon::Case;
using lexicon::Number;
using lexicon::Part;
using lexicon::TagGender;

std::vector<std::string> EntriesOf(const lexicon::Dictionary& dictionary, std::string_view form) {
    std::vector<std::string> entries;
    dictionary.ForEachEntry(form, [&](std::string_view lemma, std::string_view tags) {
        entries.push_back(std::string(lemma) + " " + std::string(tags));
    });
    return entries;
}

TEST(Lexicon, PoliMorfIsCompiledIn) { ASSERT_FALSE(lexicon::PoliMorf().Empty()); }

// A hand-made automaton of "ab" and "b": the first node's one arc leads to the root that
// follows it; the root's arc 'a' names its target (offset 8), its arc 'b' accepts.
TEST(Lexicon, TheAutomatonWalksItsArcs) {
    const std::string bytes("\\fsa\xC6\x00\x07\x00"        // magic, version, flags, no label table
                            "\xC0x"                         // next, last: the root follows
                            "\x00" "a\x08" "\x60" "b\x00"    // root: 'a' to 8; 'b' accepts, last
                            "\x60" "b\x00",                 // 8: 'b' accepts, last
                            19);
    const std::optional<lexicon::Automaton> automaton = lexicon::Automaton::Of(bytes);
    ASSERT_TRUE(automaton);
    std::vector<std::string> sequences;
    automaton->ForEachSequence(automaton->Root(), [&](std::string_view sequence) { sequences.emplace_back(sequence); });
    EXPECT_EQ(sequences, (std::vector<std::string>{"ab", "b"}));
    EXPECT_EQ(automaton->Follow(automaton->Root(), "a"), std::optional<lexicon::Automaton::Node>(8));
    EXPECT_EQ(automaton->Follow(automaton->Root(), "c"), std::nullopt);
    EXPECT_EQ(automaton->Follow(automaton->Root(), "bb"), std::nullopt);  // past an accepting end
}

TEST(Lexicon, EachFormHasItsLemmasAndTags) {
    struct Case {
        const char* form;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"godzin", {"godzina subst:pl:gen:f"}},
        {"psami", {"pies subst:pl:inst:m1+subst:pl:inst:m2"}},  // a lemma unlike its form
        {"torbą", {"torba subst:sg:inst:f"}},
        {"Nowakiem", {"Nowak subst:sg:inst:m1"}},  // names keep their capital
        {"Niemców", {"Niemce subst:pl:gen:p3", "Niemiec subst:pl:acc:m1+subst:pl:gen:m1"}},
        {"dwiema", {"dwa num:pl:inst:f:congr"}},
        {"xqzt", {}},
        {"", {}},
        {"godzin;", {}},  // the separator of the automaton's sequences is no letter
    };
    for (const Case& c : cases) EXPECT_EQ(EntriesOf(lexicon::PoliMorf(), c.form), c.entries) << c.form;
}

TEST(Lexicon, TagsGiveTheirCategories) {
    const lexicon::Form noun = lexicon::FormOfTag("subst:pl:inst:m1.m2");
    EXPECT_EQ(noun.part, Part::kNoun);
    EXPECT_EQ(noun.numbers, (lexicon::Values<Number>{Number::kPlural}));
    EXPECT_EQ(noun.cases, (lexicon::Values<Case>{Case::kInstrumental}));
    EXPECT_EQ(noun.genders, (lexicon::Values<TagGender>{TagGender::kPersonal, TagGender::kAnimate}));

    const lexicon::Form numeral = lexicon::FormOfTag("num:pl:gen.dat.inst.loc:m1.m2.m3.f.n2:congr");
    EXPECT_EQ(numeral.part, Part::kNumeral);
    EXPECT_EQ(numeral.cases, (lexicon::Values<Case>{Case::kGenitive, Case::kDative, Case::kInstrumental, Case::kLocative}));
    EXPECT_TRUE(numeral.genders.Has(TagGender::kNeuter));

    EXPECT_EQ(lexicon::FormOfTag("prep:acc:nwok").cases, (lexicon::Values<Case>{Case::kAccusative}));
    EXPECT_EQ(lexicon::FormOfTag("adj:sg:loc:m1.m2.m3.n1.n2:pos").part, Part::kAdjective);
    EXPECT_EQ(lexicon::FormOfTag("praet:sg:f:perf").part, Part::kVerb);
    EXPECT_EQ(lexicon::FormOfTag("verb:fin:sg:ter:imperf:nonrefl").part, Part::kVerb);  // PoliMorf's verbs
    EXPECT_EQ(lexicon::FormOfTag("verb:impt:sg:sec:perf:refl.nonrefl").verbForm, lexicon::VerbForm::kImperative);
    EXPECT_EQ(lexicon::FormOfTag("verb:imps:perf:refl.nonrefl").verbForm, lexicon::VerbForm::kImpersonal);
    EXPECT_EQ(lexicon::FormOfTag("praet:sg:f:perf").verbForm, lexicon::VerbForm::kPast);
    EXPECT_EQ(lexicon::FormOfTag("subst:sg:nom:f").verbForm, lexicon::VerbForm::kNone);
    EXPECT_EQ(lexicon::FormOfTag("ger:sg:nom.acc:n2:perf:aff").part, Part::kGerund);
    EXPECT_EQ(lexicon::FormOfTag("interj").part, Part::kOther);
    EXPECT_TRUE(lexicon::FormOfTag("").cases.Empty());
}

bool CanBe(const lexicon::Forms& forms, Part part, Number number, Case grammaticalCase) {
    for (const lexicon::Form& form : forms) {
        if (form.part == part && form.numbers.Has(number) && form.cases.Has(grammaticalCase)) return true;
    }
    return false;
}

TEST(Lexicon, FormsOfAWordHoldEveryTag) {
    const lexicon::Forms kobiety = lexicon::FormsOf(lexicon::PoliMorf(), "kobiety");
    EXPECT_TRUE(CanBe(kobiety, Part::kNoun, Number::kPlural, Case::kNominative));
    EXPECT_TRUE(CanBe(kobiety, Part::kNoun, Number::kPlural, Case::kAccusative));
    EXPECT_TRUE(CanBe(kobiety, Part::kNoun, Number::kSingular, Case::kGenitive));
    EXPECT_FALSE(CanBe(kobiety, Part::kNoun, Number::kSingular, Case::kNominative));
    EXPECT_FALSE(kobiety.Has(Part::kVerb));
    // "siódmym" is an adjective of several forms and a noun (siódma, the hour).
    const lexicon::Forms siodmym = lexicon::FormsOf(lexicon::PoliMorf(), "siódmym");
    EXPECT_TRUE(CanBe(siodmym, Part::kAdjective, Number::kSingular, Case::kLocative));
    EXPECT_TRUE(CanBe(siodmym, Part::kNoun, Number::kPlural, Case::kDative));
    EXPECT_TRUE(lexicon::FormsOf(lexicon::PoliMorf(), "xqzt").Empty());
}

// A damaged automaton is refused or accepts less; it is never read past its end (the
// sanitizers' build would stop there).
TEST(Lexicon, ADamagedAutomatonIsReadSafely) {
    EXPECT_TRUE(lexicon::Dictionary("").Empty());
    EXPECT_TRUE(lexicon::Dictionary("\\fsa").Empty());
    EXPECT_TRUE(lexicon::Dictionary(std::string("\\fsa\x05\x00\x07\x00", 8)).Empty());      // another version
    EXPECT_TRUE(lexicon::Dictionary(std::string("\\fsa\xC6\x01\x07\x00\x00", 9)).Empty());  // state numbers
    const std::string whole(lexicon::PoliMorfBytes());
    ASSERT_GT(whole.size(), 100000u);
    for (const std::size_t cut : {9u, 40u, 41u, 1000u, 100000u}) {
        const std::string shortened = whole.substr(0, cut);
        const lexicon::Dictionary damaged(shortened);
        for (const char* word : {"godzin", "psami", "a", "zzzzzz"}) lexicon::FormsOf(damaged, word);
    }
    for (const std::size_t at : {41u, 500u, 77777u}) {
        std::string overwritten = whole;
        for (std::size_t i = at; i < at + 64; ++i) overwritten[i] = '\xFF';
        const lexicon::Dictionary damaged(overwritten);
        for (const char* word : {"godzin", "psami", "a", "zzzzzz"}) lexicon::FormsOf(damaged, word);
    }
}

}  // namespace
