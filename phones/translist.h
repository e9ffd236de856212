#pragma once

#include <string>

#include "platform/oblist.h"

class CTrans;

// An ordered list of phones, pauses or nested lists, addressed by 0-based index.
// It owns none of its elements: removing one never deletes it.
class CTransList : public CObList {
public:
    CTransList();
    ~CTransList() override;
    void Serialize(CArchive& archive) override;

    void AssertValid() const override;
    void Dump(CDumpContext& context) const override;

    // The element at index, or null when the index is out of range.
    CObject* GetAtIndex(int index) const;
    // Puts element in place of the one at index (which is taken out, not deleted). An index at
    // or past the end replaces the last element; a negative index or an empty list: no change.
    void SetAtIndex(int index, CObject* element);
    // Inserts element right after the one at index; out of range: no change.
    void InsertAfterIndex(int index, CObject* element);
    // Takes out the element at index, without deleting it; out of range: no change.
    void RemoveAtIndex(int index);

    // The element at index as a nested list or as a phone; null when out of range or of
    // another kind.
    CTransList* GetListAtIndex(int index) const;
    CTrans* GetTransAtIndex(int index) const;

    // The syllable's phone lines on the console, and appended to the phoneme file's text.
    // Defined with the listing and the phoneme file: output/listing.cpp, output/phoneme_file.cpp.
    void PrintPho() const;
    void AppendPho(std::string& text) const;
};
