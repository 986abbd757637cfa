#pragma once

#include "Messages.h"

#include <QList>
#include <QQueue>
#include <QString>

// Keeps every message and question shown while it is installed, and answers
// questions from a script (then with `defaultAnswer`).
class MessageRecorder final : public MessageSink {
public:
    struct Entry {
        QString caption;
        QString text;
        MsgIcon icon;
        bool question;
        MsgDefault defaultButton = MsgDefault::Yes;  // of a question
    };

    MessageRecorder();
    ~MessageRecorder() override;

    void show(const QString& caption, const QString& text, MsgIcon icon) override;
    bool ask(const QString& caption, const QString& text, MsgDefault defaultButton) override;

    QStringList texts() const;
    QString last() const { return entries.isEmpty() ? QString() : entries.last().text; }
    void clear() { entries.clear(); }

    QList<Entry> entries;
    QQueue<bool> answers;
    bool defaultAnswer = true;

private:
    MessageSink* m_previous;
};
