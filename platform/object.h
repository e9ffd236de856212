#pragma once

#include <string_view>

class CArchive;
class CObject;

// A diagnostic output context; nothing in the system writes diagnostics, so it carries nothing.
class CDumpContext {};

// The run-time record of a class: its name, archive schema, base class and a factory for a
// default-constructed object. Records of serialisable classes are registered before main runs.
struct CRuntimeClass {
    const char* m_className;
    unsigned m_schema;
    const CRuntimeClass* m_baseClass;
    CObject* (*m_createObject)();  // null for classes that cannot be created from their record

    CObject* CreateObject() const { return m_createObject ? m_createObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered record of that name, or null.
    static const CRuntimeClass* FromName(std::string_view className);
};

// Enters a record in the process's class registry; meant for namespace-scope objects, so
// that registration happens during static initialisation.
struct CClassRegistration {
    explicit CClassRegistration(const CRuntimeClass& record);
};

// The root class. Its virtual slots, in order, are those every class of the system keeps.
class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& archive);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& context) const;

    bool IsKindOf(const CRuntimeClass* record) const { return GetRuntimeClass()->IsDerivedFrom(record); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
