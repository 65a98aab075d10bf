#pragma once

#include <QString>

class DbConnector;
class MessageBoxes;
class ProgramEnd;

// The database server's current date and time as text, through a query object of its own;
// "" when the query fails or has no row. A missing connector is a run-time error: the
// "자료 관리" message, then the end of the program.
QString GetServerTime(const DbConnector *connector, MessageBoxes &messages, ProgramEnd &programEnd);
