#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "reading/reading.h"
#include "tests/support/reading_examples.h"

// The text mode's reading stage: typed text and the Polish words it is read as.
namespace {

std::string Read(const std::string& typed, reading::Numbers numbers = reading::Numbers::kAsWords) {
    return reading::ReadAloud(MendTypedText(typed).utf8, numbers);
}

struct ReadCase {
    const char* typed;
    const char* words;
};

TEST(Reading, ReadsTheExamplesOfTheReadme) {
    for (const ReadingExample& example : kReadingExamples) EXPECT_EQ(Read(example.written), example.words) << example.written;
}

TEST(Reading, TheReadmeShowsItsExamplesAsTheyAreRead) {
    std::ifstream file(std::string(MOWA_SOURCE_DIR) + "/README.md");
    std::vector<std::string> rows;
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## How mowa reads numbers and abbreviations";
        if (inSection && line.rfind("| ", 0) == 0 && line.find(" | ", 2) != std::string::npos) rows.push_back(line);
    }
    std::vector<std::string> examples{"| written | read as |"};
    for (const ReadingExample& example : kReadingExamples) {
        examples.push_back(std::string("| ") + example.written + " | " + example.words + " |");
    }
    ASSERT_GE(rows.size(), examples.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<long>(examples.size())), examples);
}

// One or more of each rule.
// One table for each family of what is written; each row is read as a Polish reader would.

TEST(Reading, ReadsNumbersDecimalsAndTheirGrouping) {
    const ReadCase cases[] = {
        // Numbers, their grouping, the minus, and what is read digit by digit.
        {"45 000 i 45.000", "czterdzieści pięć tysięcy i czterdzieści pięć tysięcy"},
        {"-7 i −7", "minus siedem i minus siedem"},
        {"5 - 3 = 2", "pięć minus trzy równa się dwa"},
        {"0 i 007", "zero i zero zero siedem"},
        {"12345678901234567", "jeden dwa trzy cztery pięć sześć siedem osiem dziewięć zero jeden dwa trzy cztery pięć sześć siedem"},
        // Decimals.
        {"1,75 i 7,5 procent", "jeden przecinek siedemdziesiąt pięć i siedem przecinek pięć procent"},
        {"0,05 i 3,14159", "zero przecinek zero pięć i trzy przecinek jeden cztery jeden pięć dziewięć"},
        {"wersja 2.5", "wersja dwa kropka pięć"},
        // English notation's thousands; dotted addresses and versions; a postal code.
        {"25,000 osób i 1,000,000 USD", "dwadzieścia pięć tysięcy osób i milion dolarów"},
        {"1,500 kg", "jeden przecinek pięćset kilograma"},
        {"IP 192.168.1.1", "IP sto dziewięćdziesiąt dwa kropka sto sześćdziesiąt osiem kropka jeden kropka jeden"},
        {"wersja 5.10.2", "wersja pięć kropka dziesięć kropka dwa"},
        {"kod 00-950", "kod zero zero , dziewięćset pięćdziesiąt"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, ReadsUnitsAndMoneyInTheNumbersForm) {
    const ReadCase cases[] = {
        // Units in the number's form.
        {"1 zł, 2 zł, 5 zł, 12 zł, 22 zł, 112 zł", "jeden złoty, dwa złote, pięć złotych, dwanaście złotych, dwadzieścia dwa złote, sto dwanaście złotych"},
        {"1,25 l i 2 kg i 250 g", "jeden przecinek dwadzieścia pięć litra i dwa kilogramy i dwieście pięćdziesiąt gramów"},
        {"3 km, 1 m, 4 cm, 10 mm", "trzy kilometry, jeden metr, cztery centymetry, dziesięć milimetrów"},
        {"1 min, 2 min, 2 h", "jedna minuta, dwie minuty, dwie godziny"},
        {"5 km/h", "pięć kilometrów na godzinę"},
        {"20°, 1°C i 25 °C", "dwadzieścia stopni, jeden stopień Celsjusza i dwadzieścia pięć stopni Celsjusza"},
        {"1 €, 3 euro, $5, 10 $", "jedno euro, trzy euro, pięć dolarów, dziesięć dolarów"},
        {"1,01 zł i 0,99 zł i 2,00 zł", "jeden złoty jeden grosz i dziewięćdziesiąt dziewięć groszy i dwa złote"},
        {"2,5 zł i 0,5 zł", "dwa złote pięćdziesiąt groszy i pięćdziesiąt groszy"},
        // A whole and a half, before a unit or a noun in the genitive singular, in the case of the
        // preposition before it.
        {"0,5 l, 1,5 l, 1,5 h i 2,5 kg", "pół litra, półtora litra, półtorej godziny i dwa i pół kilograma"},
        {"1,5 mln zł i 3,5 tys. zł", "półtora miliona złotych i trzy i pół tysiąca złotych"},
        {"do 2,5 kg i przed 2,5 h", "do dwóch i pół kilograma i przed dwiema i pół godziny"},
        {"2,5 roku, 22,5 godziny i 2,5 osoby", "dwa i pół roku, dwadzieścia dwie i pół godziny i dwie i pół osoby"},
        {"2,5 kilogramy i 4,5%", "dwa przecinek pięć kilogramy i cztery przecinek pięć procent"},  // as written
        {"5 mln zł i 2,25 mln zł", "pięć milionów złotych i dwa przecinek dwadzieścia pięć miliona złotych"},
        {"Za kg płacę 5 zł.", "Za kilogram płacę pięć złotych."},
        // Without a space, and the units of computers and electricity.
        {"20zł, 10PLN i 5 pln", "dwadzieścia złotych, dziesięć złotych i pięć złotych"},
        {"100 USD i 50 EUR", "sto dolarów i pięćdziesiąt euro"},
        {"5 B, 10 kB, 2 GB i 1 TB", "pięć bajtów, dziesięć kilobajtów, dwa gigabajty i jeden terabajt"},
        {"100 Mb/s i 8 b/s", "sto megabitów na sekundę i osiem bitów na sekundę"},
        {"5 ms i 3 µs", "pięć milisekund i trzy mikrosekundy"},
        {"230 V, 16 A, 100 W i 10 dkg", "dwieście trzydzieści woltów, szesnaście amperów, sto watów i dziesięć dekagramów"},
        // In the case of the preposition before the number, the accusative where it may be.
        {"do 5 kg", "do pięciu kilogramów"},
        {"z 1 zł", "z jednego złotego"},
        {"przed 5 min i przed 1 h", "przed pięcioma minutami i przed jedną godziną"},
        {"przy 90 km/h", "przy dziewięćdziesięciu kilometrach na godzinę"},
        {"przy 20 °C", "przy dwudziestu stopniach Celsjusza"},
        {"do 49,99 zł", "do czterdziestu dziewięciu złotych dziewięćdziesięciu dziewięciu groszy"},
        {"do 5 mln zł", "do pięciu milionów złotych"},
        {"z 200 do 150 zł", "z dwustu do stu pięćdziesięciu złotych"},  // a range's start too
        {"od 10 EUR", "od dziesięciu euro"},  // no form of its own
        {"za 5 min i w 5 min", "za pięć minut i w pięć minut"},
        {"w 180 °C i w 90%", "w stu osiemdziesięciu stopniach Celsjusza i w dziewięćdziesięciu procentach"},
        {"po 5 min i po 5 zł", "po pięciu minutach i po pięć złotych"},
        // One feminine thing shows the accusative, and a stem its change before an ending.
        {"na 1 szt., w 1 h i przez 1 min", "na jedną sztukę, w jedną godzinę i przez jedną minutę"},
        {"w 1 szt., po 1 min i po 1 s", "w jednej sztuce, po jednej minucie i po jednej sekundzie"},
        {"do -10°C", "do minus dziesięciu stopni Celsjusza"},
        {"od -5 do +3°C", "od minus pięciu do plus trzech stopni Celsjusza"},
        {"5 pkt i do 47,5 pkt", "pięć punktów i do czterdziestu siedmiu i pół punktu"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, ReadsDatesAndTimesAsOrdinals) {
    const ReadCase cases[] = {
        // Dates.
        {"15 sierpnia i 2 lutego", "piętnastego sierpnia i drugiego lutego"},
        {"11 listopada 1918 roku", "jedenastego listopada tysiąc dziewięćset osiemnastego roku"},
        {"w 1980 r.", "w tysiąc dziewięćset osiemdziesiątym roku."},
        {"w 2000 r. i do 2000 r. i przed 2000 r.", "w dwutysięcznym roku i do dwutysięcznego roku i przed dwutysięcznym rokiem."},
        {"22.12.2026", "dwudziestego drugiego grudnia dwa tysiące dwudziestego szóstego roku"},
        {"2026-12-22 r. i po 1 maja", "dwudziestego drugiego grudnia dwa tysiące dwudziestego szóstego roku i po pierwszym maja"},
        {"do 30.09. włącznie, 1.05 i Python 3.12", "do trzydziestego września włącznie, pierwszego maja i Python trzy kropka dwanaście"},
        {"Ubuntu 22.04, a spotkanie 22.04", "Ubuntu dwadzieścia dwa kropka zero cztery, a spotkanie dwudziestego drugiego kwietnia"},
        {"z dnia 6 czerwca", "z dnia szóstego czerwca"},
        {"w latach 70. i lata 80-te", "w latach siedemdziesiątych i lata osiemdziesiąte"},
        {"w latach 80. i 90. XX wieku", "w latach osiemdziesiątych i dziewięćdziesiątych dwudziestego wieku"},
        // Times.
        {"14:45 i 6:05", "czternasta czterdzieści pięć i szósta zero pięć"},
        {"o 14:45 i o 9:00 i do 17:00", "o czternastej czterdzieści pięć i o dziewiątej i do siedemnastej"},
        {"o godz. 15 i godz. 15.30", "o godzinie piętnastej i godzina piętnasta trzydzieści"},
        {"stolik na 19:00, między 8:00 a 9:00", "stolik na dziewiętnastą, między ósmą a dziewiątą"},
        // Bare hours after a word that speaks of opening hours; amounts where a noun or unit follows.
        {"przyjęcia od 9 do 12, sklep czynny 9-17", "przyjęcia od dziewiątej do dwunastej, sklep czynny od dziewiątej do siedemnastej"},
        {"czynne od 9 do 17 zł, dzieci od 3 do 6 lat", "czynne od dziewięciu do siedemnastu złotych, dzieci od trzech do sześciu lat"},
        {"pracował od 2010 do 2015, od 1000 do 2000 zł", "pracował od dwa tysiące dziesiątego do dwa tysiące piętnastego, od tysiąca do dwóch tysięcy złotych"},
        // After a number "godz." counts hours, and the number after it is no hour.
        {"2 godz. 15 min i 2 godziny 15 minut", "dwie godziny piętnaście minut i dwie godziny piętnaście minut"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, ReadsRomanNumeralsAndOrdinalsInTheirForm) {
    const ReadCase cases[] = {
        // Roman numerals.
        {"XIX wiek, w XVI wieku, w XIX w.", "dziewiętnasty wiek, w szesnastym wieku, w dziewiętnastym wieku."},
        {"Zygmunt III Waza i Jan Paweł II", "Zygmunt trzeci Waza i Jan Paweł drugi"},
        {"II wojna i rozdział XII", "druga wojna i rozdział dwunasty"},
        {"I wojna, punkt V, XXL, CD", "I wojna, punkt fał, iks iks el, ce de"},
        // Ordinals written with a dot, and with an ending.
        {"3. miejsce i 2. klasa", "trzecie miejsce i druga klasa"},
        {"Zająłem miejsce 3.", "Zająłem miejsce trzy."},
        {"2-gi, 1-go maja, 3-cia", "drugi, pierwszego maja, trzecia"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

// The grammar around a number, as the dictionary tells it: the case a preposition gives it,
// the case, number and gender of the noun it counts or describes.
TEST(Reading, NumbersTakeTheCaseAndGenderOfTheirNoun) {
    const ReadCase cases[] = {
        // The case of the preposition, which the noun's form picks where there are two.
        {"od 1 do 7 dni", "od jednego do siedmiu dni"},
        {"w 2 do 3 dni, od 2 do 5 lat", "w dwa do trzech dni, od dwóch do pięciu lat"},  // the case the noun shows
        {"z 5 osobami", "z pięcioma osobami"},
        {"z 3 psami", "z trzema psami"},
        {"po 2 latach", "po dwóch latach"},
        {"w 3 miastach", "w trzech miastach"},
        {"w 2 godziny", "w dwie godziny"},
        {"na 5 dni", "na pięć dni"},
        {"przed 10 minutami", "przed dziesięcioma minutami"},
        {"do 4 godzin", "do czterech godzin"},
        {"ok. 5 osób", "około pięciu osób"},
        {"do 4", "do czterech"},  // a preposition of one case needs no noun
        // The noun's gender and the government of numerals.
        {"2 kobiety", "dwie kobiety"},
        {"32 kobiety", "trzydzieści dwie kobiety"},
        {"2 mężczyzn", "dwóch mężczyzn"},
        {"2 Niemców", "dwóch Niemców"},
        {"5 studentów", "pięciu studentów"},
        {"1500 turystów i 1001 studentów", "tysiąc pięciuset turystów i tysiąc jeden studentów"},  // scales as they are
        {"1 książka", "jedna książka"},
        {"z 1 torbą", "z jedną torbą"},
        {"21 dziewczynek", "dwadzieścia jeden dziewczynek"},
        {"2 koty", "dwa koty"},
        {"5 nowych domów", "pięć nowych domów"},  // past the adjectives
        {"z 1500 osobami", "z tysiącem pięciuset osobami"},
        {"Zatrzymano 3 podejrzanych i 5 rannych.", "Zatrzymano trzech podejrzanych i pięciu rannych."},  // people
        {"Przeciw było 5 osób.", "Przeciw było pięć osób."},  // a noun that fits no case of the preposition
        {"strona 3 z 10 i od 0 do 255", "strona trzy z dziesięciu i od zera do dwustu pięćdziesięciu pięciu"},
        // Collective numerals for the nouns the dictionary marks.
        {"Mamy 2 dzieci i 2 drzwi.", "Mamy dwoje dzieci i dwoje drzwi."},
        {"z 3 dzieci, dzięki 2 dzieciom, o 3 dzieciach", "z trojgiem dzieci, dzięki dwojgu dzieciom, o trojgu dzieciach"},
        // Above 20 the last part is collective, the rest a cardinal; 1 and round numbers are not.
        {"22 dzieci, dla 25 dzieci, o 112 dzieciach", "dwadzieścia dwoje dzieci, dla dwudziestu pięciorga dzieci, o stu dwanaściorgu dzieciach"},
        {"21 dzieci i 100 dzieci", "dwadzieścia jeden dzieci i sto dzieci"},
        // A part of what a number after "z" counts, the noun after it or before it: its gender, in
        // the accusative after an imperative or an impersonal verb.
        {"Wybierz 1 z 4 odpowiedzi. Została 1 z 4 odpowiedzi.", "Wybierz jedną z czterech odpowiedzi. Została jedna z czterech odpowiedzi."},
        {"Z 5 kandydatów wybrano 2.", "Z pięciu kandydatów wybrano dwóch."},
        {"Z 10 uczestników tylko 4 ukończyło kurs.", "Z dziesięciu uczestników tylko czterech ukończyło kurs."},
        {"Strona 3 z 10.", "Strona trzy z dziesięciu."},
        {"z 3 dziećmi i 1 dziecko", "z trzema dziećmi i jedno dziecko"},
        // After a noun whose complement it is, a verbal noun or a verb of the genitive: the genitive.
        {"Usunięcie 10 plików i pobranie 5 plików", "Usunięcie dziesięciu plików i pobranie pięciu plików"},
        {"Program wymaga 2 GB pamięci. Brakuje 5 zł.", "Program wymaga dwóch gigabajtów pamięci. Brakuje pięciu złotych."},
        {"Zmarł w wieku 85 lat.", "Zmarł w wieku osiemdziesięciu pięciu lat."},
        {"w odległości 2 km i z prędkością 120 km/h",
         "w odległości dwóch kilometrów i z prędkością stu dwudziestu kilometrów na godzinę"},
        // Ranges: the first number counts the noun after the second.
        {"5-10 minut", "pięć do dziesięciu minut"},
        {"(1851–1934)", "(tysiąc osiemset pięćdziesiąt jeden , tysiąc dziewięćset trzydzieści cztery)"},  // two years
        {"1-2 dni", "jeden do dwóch dni"},
        {"s. 12–15, pkt 3-5 i art. 5-7 ustawy", "strony dwanaście do piętnastu, punkty trzy do pięciu i artykuły pięć do siedmiu ustawy"},
        {"tel. 22-123-45-67", "telefon dwadzieścia dwa , sto dwadzieścia trzy , czterdzieści pięć , sześćdziesiąt siedem"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, OrdinalsAndRomanNumeralsAgreeWithTheirNoun) {
    const ReadCase cases[] = {
        {"na 5. piętrze", "na piątym piętrze"},
        {"2. klasa", "druga klasa"},
        {"w XV i XVI wieku, od 5 lub 6 lat", "w piętnastym i szesnastym wieku, od pięciu lub sześciu lat"},  // coordinated
        {"w dniach 5–7 czerwca", "w dniach piątego do siódmego czerwca"},
        {"w 3. klasie", "w trzeciej klasie"},
        {"w XIX wieku", "w dziewiętnastym wieku"},
        {"w II połowie", "w drugiej połowie"},
        {"w III lidze", "w trzeciej lidze"},
        {"Na II piętrze.", "Na drugim piętrze."},  // a capital preposition is no ruler's name
        // I alone is a numeral where a preposition and a noun, or a ruler's name, tell it is.
        {"W I kwartale, w I i II kwartale, Mieszko I.", "W pierwszym kwartale, w pierwszym i drugim kwartale, Mieszko pierwszy."},
        {"I co dalej? Ala i Ola.", "I co dalej? Ala i Ola."},
        {"Mam 1 rok, a to jest 2 rok studiów.", "Mam jeden rok, a to jest drugi rok studiów."},
        {"II wojna światowa", "druga wojna światowa"},
        // After a name, in its case; after a noun, in its form.
        {"Henryk VIII", "Henryk ósmy"},
        {"Henryka VIII", "Henryka ósmego"},
        {"o Henryku VIII", "o Henryku ósmym"},
        {"Elżbiety II", "Elżbiety drugiej"},
        {"rozdział VI", "rozdział szósty"},
        {"w rozdziale VI", "w rozdziale szóstym"},
        {"część II", "część druga"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, YearsAndHoursAfterTheirPrepositions) {
    const ReadCase cases[] = {
        {"w 1989 zmieniono ustrój", "w tysiąc dziewięćset osiemdziesiątym dziewiątym zmieniono ustrój"},
        {"od 2010", "od dwa tysiące dziesiątego"},
        {"przed 1989", "przed tysiąc dziewięćset osiemdziesiątym dziewiątym"},
        {"Było to w 2024.", "Było to w dwa tysiące dwudziestym czwartym."},
        {"'89 i w '89", "osiemdziesiąty dziewiąty i w osiemdziesiątym dziewiątym"},
        {"w 2000 miastach", "w dwóch tysiącach miastach"},  // a noun after it: an amount
        {"w maju 2020", "w maju dwa tysiące dwudziestego"},
        {"o 7.15", "o siódmej piętnaście"},
        {"od 8.30 do 16.00", "od ósmej trzydzieści do szesnastej"},
        {"wzrost o 2.5", "wzrost o dwa kropka pięć"},  // no minutes
        // A range of hours: from one to the other.
        {"czynne 9:00-17:00", "czynne od dziewiątej do siedemnastej"},
        {"od 10:00-18:00", "od dziesiątej do osiemnastej"},
        {"godz. 10-18", "godziny od dziesiątej do osiemnastej"},
        {"w godz. 8-16", "w godzinach od ósmej do szesnastej"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, ReadsScoresFractionsAndCompounds) {
    const ReadCase cases[] = {
        // A score after a word of winning, losing or a match; a time elsewhere.
        {"wygrali 3:2", "wygrali trzy do dwóch"},
        {"mecz zakończył się remisem 1:1", "mecz zakończył się remisem jeden do jednego"},
        {"Polska–Niemcy 1:1, skala 1:5 i o 1:30", "Polska-Niemcy jeden do jednego, skala jeden do pięciu i o pierwszej trzydzieści"},
        {"Polska wygrała z Niemcami 2:0", "Polska wygrała z Niemcami dwa do zera"},
        {"Spotkanie o 9:45.", "Spotkanie o dziewiątej czterdzieści pięć."},
        // Fractions.
        {"1/4, 2/5 i 5/8", "jedna czwarta, dwie piąte i pięć ósmych"},
        {"3/4 l", "trzy czwarte litra"},
        {"ok. 1/3 Polaków, z 5/8 mąki, w 1/4 finału, o 1/4 więcej",
         "około jednej trzeciej Polaków, z pięciu ósmych mąki, w jednej czwartej finału, o jedną czwartą więcej"},
        {"1/2 szklanki i 1/2", "pół szklanki i jedna druga"},
        {"¼ ¾ ⅓", "ćwierć trzy czwarte jedna trzecia"},
        {"24/7 i 12/05/2020", "dwadzieścia cztery przez siedem i dwanaście przez zero pięć przez dwa tysiące dwadzieścia"},
        // A number and a word joined by a hyphen.
        {"10-letni, 5-osobowy, 2-krotnie", "dziesięcioletni, pięcioosobowy, dwukrotnie"},
        {"16-bitowy i 25-letni", "szesnastobitowy i dwudziestopięcioletni"},
        {"100-lecie i 1000-lecie", "stulecie i tysiąclecie"},
        {"3-ci i 3-cia", "trzeci i trzecia"},
        {"XX-wieczny", "dwudziestowieczny"},
        {"123-letni", "sto dwadzieścia trzy-letni"},  // no prefix of its own
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

// Without the dictionary no noun is known: the preposition alone gives its case, and the rules of
// the number alone decide the rest.
TEST(Reading, WithoutTheDictionaryReadsByTheNumberAlone) {
    const lexicon::Dictionary none{std::string_view()};
    ASSERT_TRUE(none.Empty());
    const auto read = [&](const char* typed) {
        return reading::ReadAloud(MendTypedText(typed).utf8, reading::Numbers::kAsWords, none);
    };
    EXPECT_EQ(read("2 kobiety i z 3 psami"), "dwa kobiety i z trzech psami");
    EXPECT_EQ(read("do 4 godzin"), "do czterech godzin");
    EXPECT_EQ(read("Henryka VIII"), "Henryka ósmy");
    EXPECT_EQ(read("na 5. piętrze"), "na piąte piętrze");
}

TEST(Reading, ReadsAbbreviationsAsTheirWords) {
    const ReadCase cases[] = {
        // Abbreviations.
        {"np. jabłka, itd., itp.", "na przykład jabłka, i tak dalej, i tym podobne."},
        {"Np. m.in. tzw. tzn. ok. 5 km", "na przykład między innymi tak zwany to znaczy około pięciu kilometrów"},
        {"ul. Długa, przy ul. Długiej", "ulica Długa, przy ulicy Długiej"},
        // A street named by a noun keeps the street's own case: ulica, not ulicy, Mickiewicza.
        {"ul. Mickiewicza 5, os. Tysiąclecia, przy ul. Kościuszki", "ulica Mickiewicza pięć, osiedle Tysiąclecia, przy ulicy Kościuszki"},
        {"na ul. Mickiewicza, przez ul. Mickiewicza", "na ulicy Mickiewicza, przez ulicę Mickiewicza"},  // the preposition's case
        {"Urząd m. st. Warszawy, mieszkańcy ul. Mickiewicza", "Urząd miasta stołecznego Warszawy, mieszkańcy ulicy Mickiewicza"},  // after a noun
        {"dr Nowak, dr. Nowak, prof. Kowalski", "doktor Nowak, doktor Nowak, profesor Kowalski"},
        {"Firma sp. z o.o.", "Firma spółka z ograniczoną odpowiedzialnością."},
        {"Ala ma kota itd.", "Ala ma kota i tak dalej."},
        {"Jest ok.", "Jest okej."},
        {"100 tys. zł", "sto tysięcy złotych"},
        {"4,3 proc. r/r ws. budżetu", "cztery przecinek trzy procent rok do roku w sprawie budżetu"},
        {"art. 148 § 1 k.k. (Dz.U. poz. 17)", "artykuł sto czterdzieści osiem paragraf jeden kodeksu karnego (Dziennik Ustaw pozycja siedemnaście)"},
        {"czynne pn.-pt. i sob.", "czynne od poniedziałku do piątku i sobota."},
        // In the form of the name or noun after them, or of the preposition before them.
        {"z dr. Nowakiem i z mgr inż. Kowalskim", "z doktorem Nowakiem i z magistrem inżynierem Kowalskim"},
        {"widzę dr. Nowaka", "widzę doktora Nowaka"},
        {"dla mgr. Kowalskiej", "dla magister Kowalskiej"},  // a woman's title stays as it is
        {"kościół św. Anny i św. Jan", "kościół świętej Anny i święty Jan"},
        {"w tzw. strefie i tzw. systemu", "w tak zwanej strefie i tak zwanego systemu"},
        {"dn. 5 maja", "dnia piątego maja"},
        {"p. Kowalski, z p. Kowalską, p. 3", "pan Kowalski, z panią Kowalską, pe. trzy"},  // before a name only
        {"w m. st. Warszawie", "w mieście stołecznym Warszawie"},  // no person's title
        {"XVIII w. przyniósł zmiany. Zabytki XVIII w. są piękne.",
         "osiemnasty wiek przyniósł zmiany. Zabytki osiemnastego wieku są piękne."},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, SpellsAcronymsAndLoneLetters) {
    const ReadCase cases[] = {
        // Acronyms.
        {"NBP, PKS, MSZ", "en be pe, pe ka es, em es zet"},
        {"ONZ, BBC, TVN, IC", "o en zet, be be ce, te fał en, i ce"},
        {"NATO i PESEL", "NATO i PESEL"},
        {"z NBP-u do ZUS-u", "z en be pe u do zusu"},
        // In lower case: those of the table, and words without a vowel that are no words.
        {"sms, usb, pdf i www", "es em es, u es be, pe de ef i wu wu wu"},
        {"hm, brr, pis", "hm, brr, pis"},
        {"za pln", "za złoty"},  // a unit, alone
        // Lone letters.
        {"punkt B, witamina C, klasa 3b", "punkt be, witamina ce, klasa trzy be"},
        {"A ja i o, w domu z kotem", "A ja i o, w domu z kotem"},
        {"J. Kowalski", "jot Kowalski"},
        {"typ W, mówi: „W domu”, (Z kotem)", "typ wu, mówi: \"W domu\", (Z kotem)"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, ReadsSymbolsAddressesAndTelephoneNumbers) {
    const ReadCase cases[] = {
        // Symbols.
        {"1 + 2, 2 × 3, 1/2, 10 / 2, i/lub", "jeden plus dwa, dwa razy trzy, jedna druga, dziesięć przez dwa, i łamane na lub"},
        {"15%, 3‰, A & B, § 5", "piętnaście procent, trzy promile, A i be, paragraf pięć"},
        {"@, #tag, * i a*b", "małpa, krzyżyk tag, gwiazdka i a* be"},
        {"1-2 dni", "jeden do dwóch dni"},
        {"s. 12–15, pkt 3-5 i art. 5-7 ustawy", "strony dwanaście do piętnastu, punkty trzy do pięciu i artykuły pięć do siedmiu ustawy"},
        {"art. 3 ust. 2", "artykuł trzy ustęp dwa"},  // an abbreviation is no noun counted (usta)
        {"6-latkami", "sześciolatkami"},
        // Addresses.
        {"ul. Długa 12/14 m. 5, al. gen. Andersa 3 lok. 2", "ulica Długa dwanaście przez czternaście mieszkanie pięć, aleja generała Andersa trzy lokal dwa"},
        {"przy ul. Jana Pawła II 5/7, na pl. Zamkowym 1/13", "przy ulicy Jana Pawła drugiego pięć przez siedem, na placu Zamkowym jeden przez trzynaście"},
        {"na ul. Długiej 3/4 mieszkańców", "na ulicy Długiej trzy czwarte mieszkańców"},  // a noun counted: a fraction
        {"www.mowa.pl", "wu wu wu kropka mowa kropka pe el"},
        {"https://mowa.pl/o-nas", "mowa kropka pe el ukośnik o minus nas"},
        {"(jan.kowalski@poczta.com)", "(jan kropka kowalski małpa poczta kropka kom)"},
        // Telephone numbers keep their groups.
        {"tel. 601 234 567", "telefon sześćset jeden dwieście trzydzieści cztery pięćset sześćdziesiąt siedem"},
        {"22 123 45 67", "dwadzieścia dwa sto dwadzieścia trzy czterdzieści pięć sześćdziesiąt siedem"},
        {"+48 601 234 567", "plus czterdzieści osiem sześćset jeden dwieście trzydzieści cztery pięćset sześćdziesiąt siedem"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, SpellsOutWordsTheLetterRulesCannotKnow) {
    const ReadCase cases[] = {
        // Words the letter rules cannot know.
        {"weekend, e-mail, pizza, jazz, OK", "łikend, imejl, pica, dżez, okej"},
        {"Chopin marznąć odżywka zmarzły", "szopen mar znąć od żywka zmar zły"},
        {"Weekendowy", "Weekendowy"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed), c.words) << c.typed;
}

TEST(Reading, WithDigitsReadsEachDigitAsItsWordAndTheRestAsBefore) {
    const ReadCase cases[] = {
        {"Mam 12 kotów.", "Mam jeden dwa kotów."},
        {"o 14:45", "o jeden cztery: cztery pięć"},
        {"15% np. XIX wiek", "jeden pięć procent na przykład dziewiętnasty wiek"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.typed, reading::Numbers::kDigitByDigit), c.words) << c.typed;
}

TEST(Reading, WhatNeedsNoReadingStaysAsWritten) {
    for (const char* typed : {"Kot pije mleko.", "Litwo! Ojczyzno moja!", "„Tak” – rzekł (cicho).", "", "   "}) {
        EXPECT_EQ(Read(typed), MendTypedText(typed).utf8) << typed;
    }
}

// Input no reader would write still goes through in one pass, each rule looking no further
// than its neighbours.
TEST(Reading, HostileInputIsReadPieceByPiece) {
    const std::string digits(100000, '7');
    const std::string read = Read(digits);
    EXPECT_EQ(read.size(), digits.size() * std::string("siedem ").size() - 1);
    EXPECT_EQ(read.substr(0, 14), "siedem siedem ");

    std::string groups;
    for (int i = 0; i < 10000; ++i) groups += "123 ";
    EXPECT_EQ(Read(groups).rfind("sto dwadzieścia trzy sto dwadzieścia trzy sto", 0), 0u) << "in the groups written";

    std::string abbreviations;
    for (int i = 0; i < 10000; ++i) abbreviations += "np. ";
    const std::string expanded = Read(abbreviations + "kot");
    EXPECT_EQ(expanded.size(), 10000 * std::string("na przykład ").size() + 3);

    const std::string roman(10000, 'X');
    EXPECT_EQ(Read(roman), roman) << "no numeral, and too long for an acronym";
    EXPECT_EQ(Read(std::string(10000, '.')), std::string(10000, '.'));
}

struct FullStopCase {
    const char* word;
    reading::FullStop stop;
};

TEST(Reading, KnowsWhatAFullStopAfterAWordDoes) {
    using reading::FullStop;
    const FullStopCase cases[] = {
        {"kota", FullStop::kEnds},       {"np", FullStop::kGoesOn},          {"Np", FullStop::kGoesOn},
        {"(np", FullStop::kGoesOn},      {"m.in", FullStop::kGoesOn},        {"dr", FullStop::kGoesOn},
        {"itd", FullStop::kEndsBeforeCapital}, {"r", FullStop::kEndsBeforeCapital},
        {"etc", FullStop::kEndsBeforeCapital}, {"3", FullStop::kEndsBeforeCapital},
        {"22.12.2026", FullStop::kEndsBeforeCapital}, {"XIV", FullStop::kEndsBeforeCapital},
        {"tys", FullStop::kEndsBeforeCapital}, {"sp", FullStop::kGoesOn},      {"o.o", FullStop::kEndsBeforeCapital},
        {"J", FullStop::kGoesOn},        {"Ż", FullStop::kGoesOn},           {"a", FullStop::kEnds},
        {"\"", FullStop::kEnds},         {"św", FullStop::kGoesOn},          {"\x9Cw", FullStop::kEnds},
        {"\x98w", FullStop::kGoesOn},  // św in code page 852
    };
    for (const FullStopCase& c : cases) EXPECT_EQ(reading::FullStopAfter(c.word), c.stop) << c.word;
}

}  // namespace
