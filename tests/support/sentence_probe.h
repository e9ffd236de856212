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

// Test access to a sentence's inner state and to its stages one at a time.
class SentenceProbe {
public:
    using Stage = CSentence::Stage;

    // The sentence as the pipeline leaves it after `last`.
    static std::unique_ptr<CSentence> After(Stage last, const std::string& line) {
        return std::unique_ptr<CSentence>(new CSentence(CString(line), ProsodyChoice{}, last));
    }
    static std::unique_ptr<CSentence> AfterReplaceUnspeakableMarks(const std::string& line) {
        return After(&CSentence::ReplaceUnspeakableMarks, line);
    }
    static std::unique_ptr<CSentence> AfterReplaceForeignLetters(const std::string& line) {
        return After(&CSentence::ReplaceForeignLetters, line);
    }
    static std::unique_ptr<CSentence> AfterBuildPhones(const std::string& line) {
        return After(&CSentence::BuildPhones, line);
    }

    static std::unique_ptr<CSentence> AfterElideL(const std::string& line) { return After(&CSentence::ElideL, line); }
    static std::unique_ptr<CSentence> AfterTranscribe(const std::string& line) {
        return After(&CSentence::Transcribe, line);
    }
    static std::unique_ptr<CSentence> AfterAssimilateVoicing(const std::string& line) {
        return After(&CSentence::AssimilateVoicing, line);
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
    static int IsVowelLetterAt(const CSentence& s, int index) { return s.IsVowelLetterAt(index); }
    static int IsPlosiveAt(const CSentence& s, int index) { return s.IsPlosiveAt(index); }
    static int IsConsonantLetterAt(const CSentence& s, int index) { return s.IsConsonantLetterAt(index); }
    static int IsCharAt(const CSentence& s, int index, const std::string& letter) {
        return s.IsCharAt(index, CString(letter));
    }

    static const CString& Text(const CSentence& s) { return s.m_text; }
    static CTransList& List(CSentence& s) { return s.m_list; }
    // Grouping, through the pipeline or on a flat list made by hand.
    static std::unique_ptr<CSentence> AfterSplitPhrases(const std::string& line) {
        return After(&CSentence::SplitPhrases, line);
    }
    static void SplitPhrases(CSentence& s) { s.SplitPhrases(); }

    // The symbols of a flat list.
    static std::vector<std::string> Symbols(const CTransList& list) {
        std::vector<std::string> symbols;
        for (CObject* element : list) symbols.push_back(static_cast<CTrans*>(element)->GetSymbol().Bytes());
        return symbols;
    }

    // A sentence whose text is exactly `text` and whose m_list holds a hand-made group
    // structure, as grouping would leave it. Groups are separated by '|', a group is a run of
    // syllables "(...)", a syllable holds phones separated by spaces. A phone is its symbol,
    // with ":pitch" when the pitch is not 220; "_" is a full-stop pause and "," a comma pause
    // (pause symbol " "). "(k o)(m:230 a:240)(t a)|(_)" is a phrase of three syllables and a pause
    // group; "(a)||(_)" has an empty phrase group in the middle; "" has no group.
    static std::unique_ptr<CSentence> WithStructure(const std::string& structure, const std::string& text) {
        std::unique_ptr<CSentence> sentence = After(&CSentence::LowerText, "");
        sentence->m_text = CString(text);
        if (structure.empty()) return sentence;
        CTransList* group = AppendList(sentence->m_list);
        for (size_t i = 0; i < structure.size(); ++i) {
            if (structure[i] == '|') {
                group = AppendList(sentence->m_list);
            } else if (structure[i] == '(') {
                const size_t close = structure.find(')', i);
                if (close == std::string::npos) throw std::invalid_argument("unclosed syllable in " + structure);
                CTransList* syllable = AppendList(*group);
                std::istringstream phones(structure.substr(i + 1, close - i - 1));
                for (std::string token; phones >> token;) AppendPhone(*syllable, token);
                i = close;
            } else {
                throw std::invalid_argument("unexpected '" + std::string(1, structure[i]) + "' in " + structure);
            }
        }
        return sentence;
    }

    // The prosody stages, each run once on a sentence as it is.
    static void SplitNasals(CSentence& s) { s.SplitNasals(); }
    static void SetDurations(CSentence& s) { s.SetDurations(); }
    static void SetStress(CSentence& s) { s.SetStress(); }
    static void SetIntonation(CSentence& s) { s.SetIntonation(); }

    // The structure in the notation of WithStructure, every phone with its pitch ("k:220"), or
    // with its duration and pitch ("k:80/220").
    static std::string Pitches(CSentence& s) { return Describe(s.m_list, false); }
    static std::string Timings(CSentence& s) { return Describe(s.m_list, true); }

    static int CountSyllables(const CSentence& s) { return s.CountSyllables(); }
    static int CountPhonesFrom(const CSentence& s, int syllableIndex, int groupIndex) {
        return s.CountPhonesFrom(syllableIndex, groupIndex);
    }

private:
    static CTransList* AppendList(CTransList& owner) {
        return &AppendOwned(owner, std::make_unique<CTransList>());
    }

    static void AppendPhone(CTransList& syllable, const std::string& token) {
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

    static std::string Describe(const CTransList& groups, bool withDurations) {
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
};
