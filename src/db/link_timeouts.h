#pragma once

// How long a SQL Server link waits. The station runs with these values; tests shorten them so
// that a silent or lost server costs them about a second, and set them in code only: no option,
// file or variable of the installed station reads them.
struct LinkTimeouts {
    // Each statement (FreeTDS's timeout). A server that stays silent gets a cancel then and is
    // given up after as long again.
    int statementSeconds = 10;
    // After a lost link or a failed login, the wait before the next login is tried.
    int reconnectMillis = 5000;
};
