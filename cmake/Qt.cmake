# Qt 6 for the user interface (Lumetra/): view models on QtCore only, the pages as
# one static QML module compiled ahead of time, the executable with QtNetwork for
# its single instance. moc runs only on the targets that ask for it.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 Network Test)
# The "ui" tests wait for a window's layout through Qt Quick's test library.
if(LUMETRA_BUILD_TESTS)
  find_package(Qt6 6.4 REQUIRED COMPONENTS QuickTest)
endif()

# Qt's headers are large: the UI libraries and test programs share one
# precompiled header per target (lumetra_qt_precompile).
function(lumetra_qt_precompile target)
  cmake_parse_arguments(PCH "QUICK" "" "" ${ARGN})
  set(headers <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtCore/QMetaObject>)
  if(PCH_QUICK)
    list(APPEND headers <QtQml/QQmlEngine> <QtQuick/QQuickItem> <QtQuick/QQuickWindow>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
