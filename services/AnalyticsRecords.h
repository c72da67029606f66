#pragma once
// Typed analytics event records: one record per event, named Feature_ plus the event name. These
// are the records whose enumerations the game's lower code passes to the analytics facade; the rest
// of the catalogue and the fields join here with the analytics code.
namespace Analytics {

struct Feature_CASH {
    enum class EVENT_NAME { cash = 0 };
    enum class TYPE { NONE = 0, _in, _out };
    static const char* Name(TYPE t);
};

struct Feature_LEVEL_STATUS {
    enum class EVENT_NAME { level_status = 0 };
    enum class ACTION_NAME {
        NONE = 0, _finish, _quit, _restart, _start, _cutscrene_start, _cutscrene_end, _check_point
    };
    enum class RESULT { NONE = 0, _lose, _win };
    static const char* Name(ACTION_NAME a);
    static const char* Name(RESULT r);
};

struct Feature_KNOCKOUT_MODE {
    enum class EVENT_NAME { knockout_mode = 0 };
    enum class ACTION_NAME { NONE = 0, _start, _finish, _replay, _giveup };
    enum class RESULT { NONE = 0, _win, _lose };
    static const char* Name(ACTION_NAME a);
    static const char* Name(RESULT r);
};

}  // namespace Analytics
