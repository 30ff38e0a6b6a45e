// A trace of what the game hears: one line on standard output for each
// call of OnBehaviorEvent, OnElementEnum and OnTimer, and for each message
// popup as it opens and as it answers, with the event code and the tags
// and ids of the elements. kestro-run --trace turns it on, so that an
// author sees the events a page sends; the player never traces.
#pragma once

#include <string>

#include "htmlayout.h"

extern bool ScriptTraceOn;

void TraceBehaviorEvent(UINT code, HELEMENT element, HELEMENT target);
void TraceElementEnum(HELEMENT element);
void TraceTimer(UINT id);
void TracePopupOpens(const char* title, INT width, INT height, bool autosize);
void TracePopupAnswers(const std::string& answer);
