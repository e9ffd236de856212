#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lexicon/forms.h"
#include "reading/number_words.h"

// The grammar of Polish numerals the reading stage says numbers by.
namespace {

using reading::Case;
using reading::Gender;

TEST(NumberWords, CardinalsTakeTheFormsTheirGroupsAskFor) {
    const struct {
        unsigned long long number;
        const char* words;
    } cases[] = {
        {0, "zero"},
        {1, "jeden"},
        {11, "jedenaście"},
        {19, "dziewiętnaście"},
        {20, "dwadzieścia"},
        {21, "dwadzieścia jeden"},
        {100, "sto"},
        {101, "sto jeden"},
        {200, "dwieście"},
        {300, "trzysta"},
        {999, "dziewięćset dziewięćdziesiąt dziewięć"},
        {1000, "tysiąc"},
        {1001, "tysiąc jeden"},
        {2000, "dwa tysiące"},
        {5000, "pięć tysięcy"},
        {12000, "dwanaście tysięcy"},
        {22000, "dwadzieścia dwa tysiące"},
        {25000, "dwadzieścia pięć tysięcy"},
        {112000, "sto dwanaście tysięcy"},
        {1000000, "milion"},
        {2000000, "dwa miliony"},
        {5000000, "pięć milionów"},
        {1000000000, "miliard"},
        {2000001, "dwa miliony jeden"},
        {1000000000000ULL, "bilion"},
        {reading::kLargestNumber,
         "dziewięćset dziewięćdziesiąt dziewięć bilionów dziewięćset dziewięćdziesiąt dziewięć miliardów "
         "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy "
         "dziewięćset dziewięćdziesiąt dziewięć"},
    };
    for (const auto& c : cases) EXPECT_EQ(reading::Cardinal(c.number), c.words) << c.number;
}

TEST(NumberWords, OneAndTwoFollowTheGenderOfWhatTheyCount) {
    EXPECT_EQ(reading::Cardinal(1, Gender::kFeminine), "jedna");
    EXPECT_EQ(reading::Cardinal(1, Gender::kNeuter), "jedno");
    EXPECT_EQ(reading::Cardinal(21, Gender::kFeminine), "dwadzieścia jeden");
    EXPECT_EQ(reading::Cardinal(2, Gender::kFeminine), "dwie");
    EXPECT_EQ(reading::Cardinal(22, Gender::kFeminine), "dwadzieścia dwie");
    EXPECT_EQ(reading::Cardinal(2002, Gender::kFeminine), "dwa tysiące dwie");
    EXPECT_EQ(reading::Cardinal(2, Gender::kNeuter), "dwa");
}

TEST(NumberWords, CardinalsTakeTheCaseAndGenderOfWhatTheyCount) {
    using lexicon::TagGender;
    const struct {
        unsigned long long number;
        Case grammaticalCase;
        TagGender gender;
        const char* words;
    } cases[] = {
        {4, Case::kGenitive, TagGender::kFeminine, "czterech"},          // do 4 godzin
        {3, Case::kInstrumental, TagGender::kAnimate, "trzema"},         // z 3 psami
        {2, Case::kInstrumental, TagGender::kFeminine, "dwiema"},
        {5, Case::kInstrumental, TagGender::kFeminine, "pięcioma"},      // z 5 osobami
        {10, Case::kInstrumental, TagGender::kFeminine, "dziesięcioma"},
        {2, Case::kLocative, TagGender::kNeuter, "dwóch"},               // po 2 latach
        {3, Case::kDative, TagGender::kPersonal, "trzem"},
        {1, Case::kGenitive, TagGender::kInanimate, "jednego"},          // od 1 do 7 dni
        {1, Case::kInstrumental, TagGender::kFeminine, "jedną"},         // z 1 torbą
        {1, Case::kAccusative, TagGender::kFeminine, "jedną"},
        {1, Case::kAccusative, TagGender::kAnimate, "jednego"},          // jednego psa
        {1, Case::kAccusative, TagGender::kInanimate, "jeden"},
        {1, Case::kNominative, TagGender::kNeuter, "jedno"},
        {1, Case::kNominative, TagGender::kPersonal, "jeden"},
        {2, Case::kNominative, TagGender::kPersonal, "dwóch"},           // 2 mężczyzn
        {5, Case::kNominative, TagGender::kPersonal, "pięciu"},          // 5 studentów
        {5, Case::kAccusative, TagGender::kPersonal, "pięciu"},
        {32, Case::kNominative, TagGender::kFeminine, "trzydzieści dwie"},
        {21, Case::kNominative, TagGender::kFeminine, "dwadzieścia jeden"},
        {21, Case::kGenitive, TagGender::kFeminine, "dwudziestu jeden"},
        {25, Case::kInstrumental, TagGender::kInanimate, "dwudziestoma pięcioma"},
        {123, Case::kLocative, TagGender::kInanimate, "stu dwudziestu trzech"},
        {500, Case::kGenitive, TagGender::kFeminine, "pięciuset"},
        {1000, Case::kGenitive, TagGender::kFeminine, "tysiąca"},
        {2000, Case::kGenitive, TagGender::kFeminine, "dwóch tysięcy"},
        {5000, Case::kInstrumental, TagGender::kFeminine, "pięcioma tysiącami"},
        {5000, Case::kNominative, TagGender::kPersonal, "pięć tysięcy"},  // tysiąc counts the men
        {1250, Case::kDative, TagGender::kFeminine, "tysiącowi dwustu pięćdziesięciu"},
        {2000000, Case::kLocative, TagGender::kInanimate, "dwóch milionach"},
        {0, Case::kGenitive, TagGender::kInanimate, "zera"},  // dwa do zera
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading::Cardinal(c.number, c.grammaticalCase, c.gender), c.words) << c.number;
    }
}

// Every case form of the tables is a form the dictionary knows as that number in that case.
TEST(NumberWords, EveryCaseFormIsTheDictionarysForm) {
    using lexicon::Part;
    const auto known = [](const std::string& word, Case grammaticalCase) {
        for (const lexicon::Form& form : lexicon::FormsOf(lexicon::PoliMorf(), word)) {
            const bool numeral = form.part == Part::kNumeral || form.part == Part::kAdjective || form.part == Part::kNoun;
            if (numeral && form.cases.Has(grammaticalCase)) return true;
        }
        return false;
    };
    const Case oblique[] = {Case::kGenitive, Case::kDative, Case::kInstrumental, Case::kLocative};
    const lexicon::TagGender genders[] = {lexicon::TagGender::kInanimate, lexicon::TagGender::kFeminine,
                                          lexicon::TagGender::kNeuter};
    std::vector<unsigned long long> numbers;
    for (unsigned long long n = 1; n < 20; ++n) numbers.push_back(n);
    for (unsigned long long n = 20; n < 100; n += 10) numbers.push_back(n);
    for (unsigned long long n = 100; n < 1000; n += 100) numbers.push_back(n);
    for (unsigned long long n = 1000; n <= 1000000000000ULL; n *= 1000) numbers.push_back(n);
    for (const unsigned long long n : numbers) {
        for (const Case c : oblique) {
            for (const lexicon::TagGender gender : genders) {
                const std::string words = reading::Cardinal(n, c, gender);
                EXPECT_TRUE(known(words, c)) << n << " " << static_cast<int>(c) << ": " << words;
            }
        }
        EXPECT_TRUE(known(reading::Cardinal(1, Case::kAccusative, lexicon::TagGender::kFeminine), Case::kAccusative));
    }
}

// Every word of every ordinal the tables make, in each case and gender, is a form the
// dictionary knows as an adjective (or a numeral) in that case.
TEST(NumberWords, EveryOrdinalFormIsTheDictionarysForm) {
    const auto known = [](std::string_view word, Case grammaticalCase) {
        for (const lexicon::Form& form : lexicon::FormsOf(lexicon::PoliMorf(), word)) {
            const bool adjective = form.part == lexicon::Part::kAdjective || form.part == lexicon::Part::kNumeral;
            if (adjective && form.cases.Has(grammaticalCase)) return true;
        }
        return false;
    };
    const Case cases[] = {Case::kNominative, Case::kGenitive, Case::kDative, Case::kAccusative,
                          Case::kInstrumental, Case::kLocative};
    const Gender genders[] = {Gender::kMasculine, Gender::kFeminine, Gender::kNeuter, Gender::kPlural};
    std::vector<unsigned long long> numbers;
    for (unsigned long long n = 1; n <= 100; ++n) numbers.push_back(n);
    for (unsigned long long n = 200; n < 1000; n += 100) numbers.push_back(n);
    for (const unsigned long long n : {1000ULL, 2000ULL, 1000000ULL}) numbers.push_back(n);
    for (const unsigned long long n : numbers) {
        for (const Case c : cases) {
            for (const Gender gender : genders) {
                // Below a hundred every word declines ("dwudziestego pierwszego"); above, the last.
                const std::string words = *reading::Ordinal(n, c, gender);
                std::istringstream split(words);
                std::vector<std::string> parts{std::istream_iterator<std::string>(split), {}};
                if (n >= 100) parts.erase(parts.begin(), parts.end() - 1);
                for (const std::string& part : parts) {
                    EXPECT_TRUE(known(part, c)) << n << " " << static_cast<int>(c) << " " << static_cast<int>(gender) << ": " << words;
                }
            }
        }
    }
}

TEST(NumberWords, TheCountedFormFollowsTheLastDigits) {
    using reading::CountForm;
    const struct {
        unsigned long long number;
        CountForm form;
    } cases[] = {
        {1, CountForm::kOne},   {2, CountForm::kFew},   {4, CountForm::kFew},   {5, CountForm::kMany},
        {11, CountForm::kMany}, {12, CountForm::kMany}, {14, CountForm::kMany}, {21, CountForm::kMany},
        {22, CountForm::kFew},  {0, CountForm::kMany},  {101, CountForm::kMany}, {112, CountForm::kMany},
        {1002, CountForm::kFew}, {1012, CountForm::kMany},
    };
    for (const auto& c : cases) EXPECT_EQ(reading::CountFormOf(c.number), c.form) << c.number;
}

TEST(NumberWords, OrdinalsDeclineTheirLastPartsOnly) {
    const struct {
        unsigned long long number;
        Case grammaticalCase;
        Gender gender;
        const char* words;
    } cases[] = {
        {1, Case::kNominative, Gender::kMasculine, "pierwszy"},
        {2, Case::kGenitive, Gender::kMasculine, "drugiego"},
        {3, Case::kLocative, Gender::kMasculine, "trzecim"},
        {3, Case::kNominative, Gender::kFeminine, "trzecia"},
        {3, Case::kNominative, Gender::kNeuter, "trzecie"},
        {2, Case::kInstrumental, Gender::kFeminine, "drugą"},
        {14, Case::kLocative, Gender::kFeminine, "czternastej"},
        {21, Case::kGenitive, Gender::kMasculine, "dwudziestego pierwszego"},
        {100, Case::kNominative, Gender::kMasculine, "setny"},
        {120, Case::kNominative, Gender::kMasculine, "sto dwudziesty"},
        {1900, Case::kGenitive, Gender::kMasculine, "tysiąc dziewięćsetnego"},
        {1918, Case::kGenitive, Gender::kMasculine, "tysiąc dziewięćset osiemnastego"},
        {1980, Case::kLocative, Gender::kMasculine, "tysiąc dziewięćset osiemdziesiątym"},
        {2000, Case::kNominative, Gender::kMasculine, "dwutysięczny"},
        {2000, Case::kGenitive, Gender::kMasculine, "dwutysięcznego"},
        {2000, Case::kLocative, Gender::kMasculine, "dwutysięcznym"},
        {2024, Case::kLocative, Gender::kMasculine, "dwa tysiące dwudziestym czwartym"},
        {1000, Case::kNominative, Gender::kMasculine, "tysięczny"},
        {1002000, Case::kNominative, Gender::kMasculine, "milion dwutysięczny"},
        {1000000, Case::kGenitive, Gender::kMasculine, "milionowego"},
        {0, Case::kNominative, Gender::kMasculine, "zerowy"},
        {70, Case::kNominative, Gender::kPlural, "siedemdziesiąte"},
        {70, Case::kLocative, Gender::kPlural, "siedemdziesiątych"},
        {2, Case::kInstrumental, Gender::kPlural, "drugimi"},
        {3, Case::kGenitive, Gender::kPlural, "trzecich"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reading::Ordinal(c.number, c.grammaticalCase, c.gender), c.words) << c.number;
    }
    EXPECT_EQ(reading::Ordinal(12000, Case::kNominative, Gender::kMasculine), "dwunastotysięczny");
    EXPECT_EQ(reading::Ordinal(123000, Case::kNominative, Gender::kMasculine), std::nullopt);
    EXPECT_EQ(reading::OrdinalEndingIn(2, "gi"), "drugi");
    EXPECT_EQ(reading::OrdinalEndingIn(1, "go"), "pierwszego");
    EXPECT_EQ(reading::OrdinalEndingIn(5, "tej"), "piątej");
    EXPECT_EQ(reading::OrdinalEndingIn(5, "xy"), std::nullopt);
}

TEST(NumberWords, DigitsThatAreNoNumberAreReadOneByOne) {
    EXPECT_EQ(reading::NumberOfDigits("0"), 0u);
    EXPECT_EQ(reading::NumberOfDigits("999999999999999"), reading::kLargestNumber);
    EXPECT_EQ(reading::NumberOfDigits("1000000000000000"), std::nullopt) << "16 digits";
    EXPECT_EQ(reading::NumberOfDigits("07"), std::nullopt);
    EXPECT_EQ(reading::NumberOrDigits("07"), "zero siedem");
    EXPECT_EQ(reading::NumberOrDigits("1000000000000000"), "jeden zero zero zero zero zero zero zero zero zero zero zero zero zero zero zero");
    EXPECT_EQ(reading::DecimalPlaces("5"), "pięć");
    EXPECT_EQ(reading::DecimalPlaces("05"), "zero pięć");
    EXPECT_EQ(reading::DecimalPlaces("125"), "sto dwadzieścia pięć");
    EXPECT_EQ(reading::DecimalPlaces("1415"), "jeden cztery jeden pięć");
    EXPECT_EQ(reading::DecimalPlaces("00"), "zero zero");
}

}  // namespace
