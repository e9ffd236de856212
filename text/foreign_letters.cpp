#include <string_view>

#include "text/polish_letters.h"
#include "text/sentence.h"

namespace {

constexpr char kKs[] = {'k', polish::kPlainS, '\0'};

// The letters Polish writes only in foreign words, and the letters that say them; the longer
// spelling first.
struct Respelling {
    std::string_view foreign;
    const char* polish;
};
constexpr Respelling kRespellings[] = {
    {"qu", "kw"},
    {"q",  "k"},
    {"x",  kKs},
    {"v",  "w"},
};

}  // namespace

void CSentence::ReplaceForeignLetters() {
    const std::string_view text = m_text.Bytes();
    CString polish;
    for (size_t i = 0; i < text.size();) {
        const Respelling* match = nullptr;
        for (const Respelling& respelling : kRespellings) {
            if (text.compare(i, respelling.foreign.size(), respelling.foreign) == 0) {
                match = &respelling;
                break;
            }
        }
        if (match != nullptr) {
            polish += match->polish;
            i += match->foreign.size();
        } else {
            polish += text[i++];
        }
    }
    m_text = polish;
}
