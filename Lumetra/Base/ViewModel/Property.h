#pragma once

// One line per bindable view-model property (the class derives from
// BaseViewModel, which provides SetProperty):
//   LUMETRA_PROPERTY(Type, Name)        property, getter, notifying setter, NOTIFY
//                                       signal NameChanged and the field m_Name
//   LUMETRA_NOTIFY_PROPERTY(Type, Name) property and NOTIFY signal only; the class
//                                       writes the getter Name() and the setter
//                                       SetName(const Type&) with its own rules
// moc expands the macros. They leave the class in the "public:" section.

#include <QtCore/QObject>

#define LUMETRA_PROPERTY(Type, Name)                                                    \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed)                \
public:                                                                                 \
    const Type& Name() const { return m_##Name; }                                       \
    void Set##Name(const Type& value) { SetProperty(m_##Name, value, #Name); }          \
    Q_SIGNAL void Name##Changed();                                                      \
                                                                                        \
private:                                                                                \
    Type m_##Name{};                                                                    \
                                                                                        \
public:

#define LUMETRA_NOTIFY_PROPERTY(Type, Name)                                             \
    Q_PROPERTY(Type Name READ Name WRITE Set##Name NOTIFY Name##Changed)                \
public:                                                                                 \
    Q_SIGNAL void Name##Changed();
