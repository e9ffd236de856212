#pragma once

#include <string>
#include <vector>

#include "phones/trans.h"
#include "text/sentence.h"

// Test access to a sentence's inner state and to its stages one at a time.
class SentenceProbe {
public:
    using Stage = CSentence::Stage;

    // The sentence as the pipeline leaves it after `last`.
    static std::unique_ptr<CSentence> After(Stage last, const std::string& line) {
        return std::unique_ptr<CSentence>(new CSentence(CString(line), last));
    }
    static std::unique_ptr<CSentence> AfterBuildPhones(const std::string& line) {
        return After(&CSentence::BuildPhones, line);
    }

    static const CString& Text(const CSentence& s) { return s.m_text; }
    static CTransList& List(CSentence& s) { return s.m_list; }

    // The symbols of a flat list.
    static std::vector<std::string> Symbols(const CTransList& list) {
        std::vector<std::string> symbols;
        for (CObject* element : list) symbols.push_back(static_cast<CTrans*>(element)->GetSymbol().Bytes());
        return symbols;
    }
};
