#pragma once

#include <string>

#include "platform/codepage.h"

// Real Polish prose (the opening of Pan Tadeusz) in code page 852, repeated and cut to `bytes`.
inline std::string PolishText(size_t bytes) {
    const std::string utf8 =
        u8"Litwo! Ojczyzno moja! ty jesteś jak zdrowie. Ile cię trzeba cenić, ten tylko się dowie, "
        u8"kto cię stracił. Dziś piękność twą w całej ozdobie widzę i opisuję, bo tęsknię po tobie. "
        u8"Panno Święta, co jasnej bronisz Częstochowy i w Ostrej świecisz Bramie! Ty, co gród zamkowy "
        u8"nowogródzki ochraniasz z jego wiernym ludem! Jak mnie dziecko do zdrowia powróciłaś cudem, "
        u8"gdy od płaczącej matki pod Twoją opiekę ofiarowany, martwą podniosłem powiekę. ";
    const std::string unit = Utf8ToCp852(utf8, ' ').value_or(std::string());
    std::string text;
    while (text.size() < bytes) text += unit;
    text.resize(bytes);
    return text;
}

// Some two minutes of speech, counting, that a test can stop or pause while it is spoken.
inline std::string LongText() {
    std::string text;
    while (text.size() < 2000) text += "Raz dwa trzy cztery pięć sześć siedem osiem. ";
    return text;
}
