#pragma once

#include "platform/cstring.h"
#include "platform/object.h"

// One phone: a phoneme symbol with a duration (ms) and a pitch (Hz).
class CTrans : public CObject {
public:
    static const CRuntimeClass classCTrans;
    static CObject* CreateObject();

    CTrans() = default;
    // The one-byte symbol `symbol` and the three values, stored unchanged.
    CTrans(char symbol, int duration, int pitch, int position);

    const CRuntimeClass* GetRuntimeClass() const override;
    ~CTrans() override;
    void Serialize(CArchive& archive) override;
    void AssertValid() const override;
    void Dump(CDumpContext& context) const override;
    virtual void SetSymbol(CString symbol);
    virtual CString GetSymbol() const;

    int GetDuration() const { return m_duration; }
    void SetDuration(int duration) { m_duration = duration; }
    int GetPitch() const { return m_pitch; }
    void SetPitch(int pitch) { m_pitch = pitch; }

protected:
    CString m_symbol = " ";
    int m_duration = 80;
    int m_pitch = 220;
    // Always 0 in what the system makes; only the archive form carries it.
    int m_position = 0;
};

// A pause. Its visible symbol is its own, "_" after a sentence-final mark or " " after a comma;
// the inherited symbol stays " ".
class CBrake : public CTrans {
public:
    static const CRuntimeClass classCBrake;
    static CObject* CreateObject();

    CBrake() = default;
    explicit CBrake(char breakSymbol);

    const CRuntimeClass* GetRuntimeClass() const override;
    ~CBrake() override;
    void Serialize(CArchive& archive) override;
    void AssertValid() const override;
    void Dump(CDumpContext& context) const override;
    void SetSymbol(CString symbol) override;
    CString GetSymbol() const override;

protected:
    CString m_breakSymbol = " ";
};
