# Owned by the About window's work: its tests.
velmora_qt_test(Unit2Test Unit2Test.cpp)
