#include <gtest/gtest.h>

#include <string>

#include "mbrplay/mbrplay.h"
#include "phones/phone_set.h"

namespace {

std::string LastError() {
    char text[200];
    MBR_LastError(text, sizeof text);
    return text;
}

// Speaks the phone between two silences with unknown diphones fatal, the audio dropped.
int Speak(const std::string& symbol) {
    const std::string text = "_ 50\n" + symbol + " 80\n_ 50\n";
    return MBR_Play(text.c_str(), MBR_PLAY_WAIT, nullptr, nullptr);
}

TEST(VoicePhones, AreAllSpokenByThePl1Voice) {
    ASSERT_EQ(MBR_SetDatabase("pl1"), 0) << LastError();
    ASSERT_LT(Speak("Q"), 0) << "a phone the voice lacks must stop the engine";
    for (const PhoneFacts& phone : VoicePhones()) {
        EXPECT_EQ(Speak(phone.symbol), 0) << '"' << phone.symbol << "\": " << LastError();
    }
    MBR_MBRUnload();
}

}  // namespace
