#include "output/phoneme_file.h"

#include <string>
#include <system_error>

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
        if (phone.GetDuration() > 0) AppendLine(text, NaturalLineOf(phone));
    });
    return text;
}

std::string CSentence::NaturalLineOf(const CTrans& phone) const {
    const auto points = m_pitchPoints.find(&phone);
    return NaturalPhoneLine(phone, points == m_pitchPoints.end() ? nullptr : &points->second);
}
