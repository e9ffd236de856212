#include "output/phoneme_file.h"

#include <string>
#include <system_error>
#include <vector>

#include "output/phone_lines.h"
#include "output/replace_file.h"
#include "phones/structure.h"
#include "platform/console.h"
#include "text/sentence.h"

namespace {

void AppendLine(std::string& text, const std::string& line) {
    text += line;
    text += '\n';
}

}  // namespace

// The file is put in place whole, in one step, and "WRITE FINISHED" follows only then.
std::string CSentence::WritePho() const {
    const std::string text = PhonemeText();
    try {
        ReplaceFile(kPhonemeFileName, text);
    } catch (const std::system_error& error) {
        throw PhonemeFileError(std::string("cannot write ") + kPhonemeFileName + ": " + error.code().message());
    }
    ConsoleLine("WRITE FINISHED");
    return text;
}

std::string CSentence::PhonemeText() const {
    if (m_prosody.model == ProsodyModel::kNatural) return NaturalPhonemeText();
    std::string text;
    AppendLine(text, kSilenceLine);
    ForEachSyllable(m_list, [&text](const CTransList& syllable) { syllable.AppendPho(text); });
    if (TakesClosingSilence(m_list)) AppendLine(text, kSilenceLine);
    return text;
}

void CTransList::AppendPho(std::string& text) const {
    for (const CTrans& phone : Phones(*this)) {
        for (const std::string& line : PhoneLines(phone)) AppendLine(text, line);
    }
}

std::string CSentence::NaturalPhonemeText() const {
    std::string text;
    AppendLine(text, kSilenceLine);
    ForEachPhone(m_list, [this, &text](const CTrans& phone) {
        for (const std::string& line : NaturalLinesOf(phone)) AppendLine(text, line);
    });
    return text;
}

// A breath before the phone, and the phone; nothing of a phone of no duration.
std::vector<std::string> CSentence::NaturalLinesOf(const CTrans& phone) const {
    std::vector<std::string> lines;
    if (phone.GetDuration() <= 0) return lines;
    if (const auto breath = m_breaths.find(&phone); breath != m_breaths.end()) {
        lines.push_back(std::string("_ ") + std::to_string(breath->second));
    }
    const auto points = m_pitchPoints.find(&phone);
    lines.push_back(NaturalPhoneLine(phone, points == m_pitchPoints.end() ? nullptr : &points->second));
    return lines;
}
