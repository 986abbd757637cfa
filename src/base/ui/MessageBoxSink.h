#pragma once

#include "Messages.h"

class QWidget;

// Shows the system's messages and questions as message boxes over the active window.
class MessageBoxSink final : public MessageSink {
public:
    void show(const QString& caption, const QString& text, MsgIcon icon) override;
    bool ask(const QString& caption, const QString& text, MsgDefault defaultButton) override;
};
