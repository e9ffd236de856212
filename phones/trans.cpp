#include "phones/trans.h"

#include <utility>

const CRuntimeClass CTrans::classCTrans{"CTrans", 0, &CObject::classCObject, &CTrans::CreateObject};
const CRuntimeClass CBrake::classCBrake{"CBrake", 0, &CTrans::classCTrans, &CBrake::CreateObject};

namespace {
const CClassRegistration registerCTrans(CTrans::classCTrans);
const CClassRegistration registerCBrake(CBrake::classCBrake);
}  // namespace

CObject* CTrans::CreateObject() { return new CTrans; }

CTrans::CTrans(char symbol, int duration, int pitch, int position)
    : m_symbol(symbol), m_duration(duration), m_pitch(pitch), m_position(position) {}

const CRuntimeClass* CTrans::GetRuntimeClass() const { return &classCTrans; }

CTrans::~CTrans() = default;

void CTrans::AssertValid() const {}

void CTrans::Dump(CDumpContext&) const {}

void CTrans::SetSymbol(CString symbol) { m_symbol = std::move(symbol); }

CString CTrans::GetSymbol() const { return m_symbol; }

CObject* CBrake::CreateObject() { return new CBrake; }

CBrake::CBrake(char breakSymbol) : m_breakSymbol(breakSymbol) {}

const CRuntimeClass* CBrake::GetRuntimeClass() const { return &classCBrake; }

CBrake::~CBrake() = default;

void CBrake::AssertValid() const {}

void CBrake::Dump(CDumpContext&) const {}

void CBrake::SetSymbol(CString symbol) { m_breakSymbol = std::move(symbol); }

CString CBrake::GetSymbol() const { return m_breakSymbol; }
