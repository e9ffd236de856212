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

    static std::unique_ptr<CSentence> AfterElideL(const std::string& line) { return After(&CSentence::ElideL, line); }
    static std::unique_ptr<CSentence> AfterTranscribe(const std::string& line) {
        return After(&CSentence::Transcribe, line);
    }
    // Runs the transcription on a sentence built up to the stage before it.
    static void Transcribe(CSentence& s) { s.Transcribe(); }

    // A sentence with no phones whose text is exactly `text`, bytes that lowercasing would change
    // included.
    static std::unique_ptr<CSentence> WithText(const std::string& text) {
        std::unique_ptr<CSentence> sentence = After(&CSentence::LowerText, "");
        sentence->m_text = CString(text);
        return sentence;
    }

    // The letter tests.
    using LetterTest = int (*)(const CSentence& s, int index);
    static int IsVoicelessAt(const CSentence& s, int index) { return s.IsVoicelessAt(index); }
    static int IsVoicedAt(const CSentence& s, int index) { return s.IsVoicedAt(index); }
    static int IsVowelAt(const CSentence& s, int index) { return s.IsVowelAt(index); }
    static int IsPlosiveAt(const CSentence& s, int index) { return s.IsPlosiveAt(index); }
    static int IsCharAt(const CSentence& s, int index, const std::string& letter) {
        return s.IsCharAt(index, CString(letter));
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
