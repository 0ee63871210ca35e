#pragma once

// The types of Brivel.KudomatTests: the `KudomatFixtures` singleton and the `RecordingUrlOpener`.

#include "tests/Kudomat/KudomatTestHost.h"
#include "tests/Support/RecordingUrlOpener.h"
#include "tests/Support/TestingSingletons.h"

/// `KudomatFixtures` in QML: the set-up's host of the flow.
BRIVEL_TEST_SINGLETON(KudomatTestHost, KudomatFixtures)
/// `RecordingUrlOpener` in QML: an opener the tests make and hand to the flow.
BRIVEL_TEST_ELEMENT(RecordingUrlOpener)
