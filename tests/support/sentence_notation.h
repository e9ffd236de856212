#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "phones/ownership.h"
#include "phones/structure.h"
#include "phones/trans.h"
#include "text/sentence.h"

// A sentence's structure written as text, both ways: sentences made from it for a stage to run
// on, and the structure a stage leaves written back.

// The symbols of a flat list.
inline std::vector<std::string> SymbolsOf(const CTransList& list) {
    std::vector<std::string> symbols;
    for (CObject* element : list) symbols.push_back(static_cast<CTrans*>(element)->GetSymbol().Bytes());
    return symbols;
}

namespace sentence_notation {

inline CTransList& AppendList(CTransList& owner) { return AppendOwned(owner, std::make_unique<CTransList>()); }

inline void AppendPhone(CTransList& syllable, const std::string& token) {
    const size_t colon = token.find(':');
    const std::string symbol = token.substr(0, colon);
    std::unique_ptr<CTrans> phone;
    if (symbol == "_" || symbol == ",") {
        phone = std::make_unique<CBrake>(symbol == "_" ? '_' : ' ');
    } else {
        phone = std::make_unique<CTrans>(symbol[0], 80, 220, 0);
        phone->SetSymbol(CString(symbol));
    }
    if (colon != std::string::npos) phone->SetPitch(std::stoi(token.substr(colon + 1)));
    AppendOwned(syllable, std::move(phone));
}

inline std::string Describe(const CTransList& groups, bool withDurations) {
    std::string text;
    const char* groupSeparator = "";
    for (const CTransList& group : Groups(groups)) {
        text += groupSeparator;
        groupSeparator = "|";
        for (const CTransList& syllable : Syllables(group)) {
            text += '(';
            const char* phoneSeparator = "";
            for (const CTrans& phone : Phones(syllable)) {
                const std::string symbol = phone.GetSymbol().Bytes();
                text += phoneSeparator;
                phoneSeparator = " ";
                text += symbol == " " ? "," : symbol;
                text += ':';
                if (withDurations) text += std::to_string(phone.GetDuration()) + '/';
                text += std::to_string(phone.GetPitch());
            }
            text += ')';
        }
    }
    return text;
}

}  // namespace sentence_notation

// A sentence whose text is exactly `text` and whose list holds a hand-made group structure, as
// grouping would leave it. Groups are separated by '|', a group is a run of syllables "(...)",
// a syllable holds phones separated by spaces. A phone is its symbol, with ":pitch" when the
// pitch is not 220; "_" is a full-stop pause and "," a comma pause (pause symbol " ").
// "(k o)(m:230 a:240)(t a)|(_)" is a phrase of three syllables and a pause group; "(a)||(_)"
// has an empty phrase group in the middle; "" has no group.
inline std::unique_ptr<CSentence> SentenceWithStructure(const std::string& structure, const std::string& text) {
    using sentence_notation::AppendList;
    OwnedList groups(new CTransList);
    if (!structure.empty()) {
        CTransList* group = &AppendList(*groups);
        for (size_t i = 0; i < structure.size(); ++i) {
            if (structure[i] == '|') {
                group = &AppendList(*groups);
            } else if (structure[i] == '(') {
                const size_t close = structure.find(')', i);
                if (close == std::string::npos) throw std::invalid_argument("unclosed syllable in " + structure);
                CTransList& syllable = AppendList(*group);
                std::istringstream phones(structure.substr(i + 1, close - i - 1));
                for (std::string token; phones >> token;) sentence_notation::AppendPhone(syllable, token);
                i = close;
            } else {
                throw std::invalid_argument("unexpected '" + std::string(1, structure[i]) + "' in " + structure);
            }
        }
    }
    return CSentence::Made(CString(text), std::move(groups));
}

// The structure in the notation of SentenceWithStructure, every phone with its pitch ("k:220"),
// or with its duration and pitch ("k:80/220").
inline std::string Pitches(const CSentence& sentence) { return sentence_notation::Describe(sentence.List(), false); }
inline std::string Timings(const CSentence& sentence) { return sentence_notation::Describe(sentence.List(), true); }
