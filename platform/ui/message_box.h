// Message boxes: the program's message sink shows each message as a modal
// box with its buttons (OK, OK/Cancel, Yes/No, Yes/No/Cancel), icon, default
// button and caption ("Solvane" unless given), owned by the given window or
// else by the active one.
#pragma once

#include "core/kernel/message_sink.h"

// Shows the box and returns the answer (ANSWER_OK, ANSWER_CANCEL,
// ANSWER_YES, ANSWER_NO). Closing a box counts as Cancel, or as No when it
// has no Cancel button.
int show_message_box(const MessageRequest& request);

// Makes show_message_box the message sink; returns the sink it replaces.
MessageSink install_message_box_sink();
