/*
 * Defines the logging category that album details warnings are written to.
 */
#include "Results/ResultsLog.h"

Q_LOGGING_CATEGORY(lcAlbumDetails, "brivel.results")
