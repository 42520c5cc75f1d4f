// AcceptanceDriver.cpp -- builds the acceptance tests' process driver into the benchmarks too.
// The bench glob only sees bench/, so the shared sources are compiled from here.
#include "../tests/acceptance/GameProcess.cpp"
#include "../tests/acceptance/TempFolder.cpp"
