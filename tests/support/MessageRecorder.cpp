/*
 * Takes over the global message sink for its lifetime and puts the previous one back on
 * destruction, logging every message and question. Questions are answered from the queued answers
 * in order, then with defaultAnswer once the queue is empty.
 */
#include "MessageRecorder.h"

MessageRecorder::MessageRecorder() : m_previous(messageSink()) { setMessageSink(this); }

MessageRecorder::~MessageRecorder() { setMessageSink(m_previous); }

void MessageRecorder::show(const QString& caption, const QString& text, MsgIcon icon)
{
    entries.append({caption, text, icon, false});
}

bool MessageRecorder::ask(const QString& caption, const QString& text, MsgDefault defaultButton)
{
    entries.append({caption, text, MsgIcon::Question, true, defaultButton});
    return answers.isEmpty() ? defaultAnswer : answers.dequeue();
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.text;
    return out;
}
