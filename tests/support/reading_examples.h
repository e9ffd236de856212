#pragma once

// The examples of README's table in "How mowa reads numbers and abbreviations": the written text
// and the Polish words the text mode reads it as.
struct ReadingExample {
    const char* written;
    const char* words;
};

inline constexpr ReadingExample kReadingExamples[] = {
    {"Mam 12 kotów.", "Mam dwanaście kotów."},
    {"W 2024 roku było 366 dni.", "W dwa tysiące dwudziestym czwartym roku było trzysta sześćdziesiąt sześć dni."},
    {"Cena: 49,99 zł.", "Cena: czterdzieści dziewięć złotych dziewięćdziesiąt dziewięć groszy."},
    {"Jest -3°C.", "Jest minus trzy stopnie Celsjusza."},
    {"Spotkanie o 9:45.", "Spotkanie o dziewiątej czterdzieści pięć."},
    {"Konferencja 3 czerwca 2026 r.", "Konferencja trzeciego czerwca dwa tysiące dwudziestego szóstego roku."},
    {"Ludwik XIV.", "Ludwik czternasty."},
    {"Wydano 1 500 000 zł, tj. 15% budżetu.",
     "Wydano milion pięćset tysięcy złotych, to jest piętnaście procent budżetu."},
    {"Zadzwoń do PZU lub ZUS.", "Zadzwoń do pe zet u lub ZUS."},
    {"Pisz na info@mowa.pl.", "Pisz na info małpa mowa kropka pe el."},
    {"Jem np. jabłka.", "Jem na przykład jabłka."},
    {"Przyszło 22 000 osób.", "Przyszło dwadzieścia dwa tysiące osób."},
    {"Kod 007.", "Kod zero zero siedem."},
    {"Wzrost o 7,5 procent.", "Wzrost o siedem przecinek pięć procent."},
    {"Kup 1,5 l mleka.", "Kup jeden przecinek pięć litra mleka."},
    {"Waży 2 kg, a tamten 5 kg.", "Waży dwa kilogramy, a tamten pięć kilogramów."},
    {"Jechał 90 km/h.", "Jechał dziewięćdziesiąt kilometrów na godzinę."},
    {"Urodził się 15 sierpnia.", "Urodził się piętnastego sierpnia."},
    {"Było to 11 listopada 1918 roku.", "Było to jedenastego listopada tysiąc dziewięćset osiemnastego roku."},
    {"W 2000 r. było inaczej.", "W dwutysięcznym roku było inaczej."},
    {"Termin: 22.12.2026.", "Termin: dwudziestego drugiego grudnia dwa tysiące dwudziestego szóstego roku."},
    {"Pociąg odjeżdża o 6:05.", "Pociąg odjeżdża o szóstej zero pięć."},
    {"Zaczynamy o 9:00.", "Zaczynamy o dziewiątej."},
    {"To było w XVI wieku.", "To było w szesnastym wieku."},
    {"Rządził Zygmunt III Waza.", "Rządził Zygmunt trzeci Waza."},
    {"Zajął 3. miejsce.", "Zajął trzecie miejsce."},
    {"Mamy m.in. jabłka, gruszki itd.", "Mamy między innymi jabłka, gruszki i tak dalej."},
    {"Mieszka przy ul. Długiej.", "Mieszka przy ulicy Długiej."},
    {"Raport NBP.", "Raport en be pe."},
    {"Obrady ONZ.", "Obrady o en zet."},
    {"Punkt B i witamina C.", "Punkt be i witamina ce."},
    {"Klasa 3b.", "Klasa trzy be."},
    {"2 + 2 = 4", "dwa plus dwa równa się cztery"},
    {"Pisz i/lub dzwoń.", "Pisz i łamane na lub dzwoń."},
    {"Wejdź na www.mowa.pl.", "Wejdź na wu wu wu kropka mowa kropka pe el."},
    {"To była pizza na weekend.", "To była pica na łikend."},
    {"Woda zaczęła marznąć.", "Woda zaczęła mar znąć."},
    {"Tel. 601 234 567.", "telefon sześćset jeden dwieście trzydzieści cztery pięćset sześćdziesiąt siedem."},
    {"Kosztuje $5.", "Kosztuje pięć dolarów."},
};
