#!/usr/bin/env bash
# Drives the real program under Xvfb with real key presses and clicks (xdotool) and reads the
# real clipboard (xclip): the route of a key press through shortcuts, focus and the clipboard,
# which the offscreen tests pass by. One table of steps; the program must stay alive throughout.
# Usage: real_input_test.sh VELLORAN CALENDAR.ics SCREENSHOT-ON-FAILURE.png
set -uo pipefail
program=$1
calendar=$2
failure_shot=$3
# shellcheck source=../support/real_program.sh
source "$(dirname "$0")/../support/real_program.sh"

start_real_program_session || exit 1
# A copy that the reload step can change, as a calendar program exporting again would.
cp "$calendar" "$XDG_CONFIG_HOME/" && calendar=$XDG_CONFIG_HOME/$(basename "$calendar")
# Every column, separator ",", file order, the whole file.
printf '1.1.1.1.1.1.1.1.1.1.1\n,\n0.4\n' >"$XDG_CONFIG_HOME/ics-prefs.ini"

wait_until_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
# Without a window manager nothing gives the window the keyboard back when a dialog closes: a
# click on the status line does, as a person's click would.
focus_window() { click 100 443; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# So that a copy that does not happen cannot pass for one.
forget_clipboard() { printf 'stale' | xclip -i -selection clipboard; }
# Window coordinates of the table's second row, a heading, the first date field and its "..."
# button, and the Location check box; the date picker's ">".
row2=(300 115)
row1=(300 93)
summary_heading=(756 74)
date_field=(240 42)
start_picker=(335 42)
label=(60 42)
location_box=(467 533)
picker_next=(140 208)

step_open() {
    "$program" "$calendar" &
    app_pid=$!
    window=$(wait_for_window "$(basename "$calendar")") && focus_window
}
step_copy_one_row() {
    click "${row2[@]}" && keys ctrl+c
    [ "$(clipboard | head -n 1 | cut -f 1-3)" = "$(printf 'Line No\tFrom date\tStart at')" ] &&
        [ "$(clipboard | wc -l)" -eq 2 ] && clipboard | tail -n 1 | grep -q $'\tcall with berlin\t'
}
step_copy_all_rows() {
    keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 5 ]
}
step_selection_follows_sort() {
    click "${row2[@]}" && click "${summary_heading[@]}" && keys ctrl+c
    clipboard | tail -n 1 | grep -q $'\tcall with berlin\t' || return 1
    keys ctrl+a ctrl+c
    # The call has moved from the second row (an "a" and a "B" come before it).
    ! clipboard | sed -n 3p | grep -q $'\tcall with berlin\t'
}
step_filter_from_the_keyboard() {
    focus_window && keys ctrl+f
    xdotool type --delay 60 "BERLIN"
    sleep 0.5
    click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 2 ] && clipboard | grep -q $'\tcall with berlin\t' || return 1
    keys ctrl+f Escape
    click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 5 ]
}
step_filter_sees_hidden_columns() {
    # "room" stands only in Location; hiding it for a compact copy keeps the filtered row.
    focus_window && keys ctrl+f
    xdotool type --delay 60 "room"
    sleep 0.5
    click "${location_box[@]}"
    forget_clipboard && click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 2 ] && clipboard | grep -q $'\tWorkshop "Alpha"\t' &&
        ! clipboard | grep -q 'Room' || return 1
    click "${location_box[@]}"
    keys ctrl+f Escape
    click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 5 ]
}
step_picker_escape_keeps_the_date() {
    # Browsing to the next month, then Escape: the start stays, and so do the rows.
    click "${start_picker[@]}"
    local picker
    picker=$(wait_for_window "Choose a Date") || return 1
    xdotool mousemove --window "$picker" "${picker_next[@]}" click 1
    sleep 0.3
    keys Escape && wait_until_gone "Choose a Date" || return 1
    click "${date_field[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard)" = "1 Jan 1904" ] || return 1
    forget_clipboard && click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 5 ]
}
start_date_shown() {
    click "${date_field[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard)" = "$1" ]
}
rows_listed() {
    forget_clipboard && click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq $(($1 + 1)) ]
}
# Clicks a day of the grid in the open picker by its cell, 0 to 36.
click_day_cell() {
    local picker
    picker=$(wait_for_window "Choose a Date") || return 1
    xdotool mousemove --window "$picker" $((25 + 27 * ($1 % 7))) $((72 + 23 * ($1 / 7))) click 1
    wait_until_gone "Choose a Date"
}
step_picker_from_the_keyboard() {
    # The field takes no typing. Alt+Down opens the picker on January 1904; Page Down shows
    # February, whose 3rd (a Wednesday, cell 3) is clicked.
    click "${date_field[@]}" && xdotool type --delay 40 "2024-03-05" && keys Return
    start_date_shown "1 Jan 1904" || return 1
    keys alt+Down && wait_for_window "Choose a Date" >/dev/null || return 1
    keys Page_Down && click_day_cell 3 || return 1
    start_date_shown "3 Feb 1904" && rows_listed 4 || return 1
    # F4 too: Page Up shows January again, whose 1st (a Friday) is cell 5.
    click "${date_field[@]}" && keys F4 && wait_for_window "Choose a Date" >/dev/null || return 1
    keys Page_Up && click_day_cell 5 || return 1
    start_date_shown "1 Jan 1904" && rows_listed 4
}
step_totals_copy_and_close() {
    focus_window && keys ctrl+t
    local totals
    totals=$(wait_for_window "Totals") || return 1
    xdotool mousemove --window "$totals" 100 66 click 1
    sleep 0.3
    keys ctrl+a ctrl+c
    [ "$(clipboard | head -n 1)" = "$(printf 'Summary\tEvents\tHours\tShare')" ] &&
        [ "$(clipboard | wc -l)" -eq 5 ] || return 1
    keys Escape && wait_until_gone "Totals"
}
step_tab_leaves_the_table() {
    click "${row1[@]}"
    # The check boxes, the separator pop-up, then "Export to CSV...".
    for _ in $(seq 13); do xdotool key Tab; done
    keys space
    wait_for_window "Export to CSV" >/dev/null && keys Escape && wait_until_gone "Export to CSV"
}
step_excel_from_the_file_menu() {
    # File > Export to Excel... by its access key; the save dialog takes a typed path.
    local saved=$XDG_CONFIG_HOME/typed.xlsx
    focus_window && keys alt+f e
    wait_for_window "Export to Excel" >/dev/null || return 1
    keys ctrl+a && xdotool type --delay 20 "$saved" && keys Return
    wait_for_window "Velloran" >/dev/null && keys Return && wait_until_gone "Velloran" || return 1
    [ "$(head -c 2 "$saved")" = PK ]
}
step_open_cancelled() {
    focus_window && keys ctrl+o
    wait_for_window "Open .ics Calendar File" >/dev/null && keys Escape &&
        wait_until_gone "Open .ics Calendar File"
}
step_open_url_refused() {
    # Nothing listens on port 9: one message naming the host; the window stays with the typed
    # address, Escape closes it, and the table stays.
    local address=webcal://127.0.0.1:9/private-SECRET/basic.ics open_url
    focus_window && keys ctrl+shift+o
    open_url=$(wait_for_window "Open URL") || return 1
    xdotool type --delay 20 "$address" && keys Return
    wait_for_window "Velloran" >/dev/null && keys Return && wait_until_gone "Velloran" || return 1
    xdotool mousemove --window "$open_url" 60 45 click 1 && sleep 0.3 && keys ctrl+a ctrl+c
    [ "$(clipboard)" = "$address" ] || return 1
    keys Escape && wait_until_gone "Open URL" || return 1
    forget_clipboard && click "${row1[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 5 ]
}
step_reload_reads_again() {
    # The calendar program adds an event (sed replaces the file by a rename); F5 reads it.
    local added='BEGIN:VEVENT\nDTSTART:20240302T090000Z\nDTEND:20240302T100000Z\n'
    added+='SUMMARY:added later\nEND:VEVENT\nEND:VCALENDAR'
    sed -i "s/^END:VCALENDAR/$added/" "$calendar"
    forget_clipboard && click "${row1[@]}" && keys F5
    keys ctrl+a ctrl+c
    [ "$(clipboard | wc -l)" -eq 6 ] && clipboard | grep -q $'\tadded later\t'
}
step_timesheet_from_the_file_menu() {
    # File > Export Timesheet (PDF)... by its access key, then Print Timesheet... by Ctrl+P.
    focus_window && keys alt+f t
    wait_for_window 'Export Timesheet \(PDF\)' >/dev/null && keys Escape &&
        wait_until_gone 'Export Timesheet \(PDF\)' || return 1
    focus_window && keys ctrl+p
    wait_for_window "Print Timesheet" >/dev/null && keys Escape && wait_until_gone "Print Timesheet"
}
step_preferences_escape() {
    focus_window && keys ctrl+comma
    wait_for_window "Preferences" >/dev/null && keys Escape && wait_until_gone "Preferences"
}
step_about_close() {
    # The Edit menu by its access key, then over View to Help and its only item.
    focus_window && keys alt+e Right Right Return
    local about
    about=$(wait_for_window "About") || return 1
    xdotool mousemove --window "$about" 488 395 click 1
    wait_until_gone "About"
}
step_edit_on_read_only_field() {
    click "${date_field[@]}"
    keys ctrl+a ctrl+c
    [ "$(clipboard)" = "1 Jan 1904" ] || return 1
    keys ctrl+x ctrl+v ctrl+z Delete
    # The same from the menu: Edit > Paste, Edit > Delete.
    keys alt+e p
    keys alt+e d Escape
    click "${row1[@]}" && click "${date_field[@]}" && keys ctrl+a ctrl+c
    [ "$(clipboard)" = "1 Jan 1904" ]
}
step_edit_on_check_box() {
    click "${row1[@]}" && keys Tab
    keys ctrl+z ctrl+x ctrl+c ctrl+v ctrl+a
    keys alt+e u
}
step_undo_after_label_click() {
    click "${label[@]}" && keys ctrl+z ctrl+c
}
# A calendar whose zone would change its clock every minute opens in a window of its own at once,
# its event listed.
step_zone_bomb_opens() {
    local bomb=$XDG_CONFIG_HOME/zone-bomb.ics bomb_pid bomb_window listed
    printf '%s\n' BEGIN:VCALENDAR BEGIN:VTIMEZONE TZID:Zone BEGIN:STANDARD \
        DTSTART:16010101T000000 TZOFFSETFROM:+0100 TZOFFSETTO:+0100 RRULE:FREQ=MINUTELY \
        END:STANDARD END:VTIMEZONE BEGIN:VEVENT UID:bomb SUMMARY:bomb \
        DTSTART\;TZID=Zone:20240304T090000 DTEND\;TZID=Zone:20240304T100000 END:VEVENT \
        END:VCALENDAR >"$bomb"
    "$program" "$bomb" &
    bomb_pid=$!
    bomb_window=$(wait_for_window zone-bomb.ics) &&
        xdotool mousemove --window "$bomb_window" "${row1[@]}" click 1 && sleep 0.3 &&
        forget_clipboard && keys ctrl+a ctrl+c && listed=$(clipboard)
    kill "$bomb_pid" 2>/dev/null
    wait "$bomb_pid" 2>/dev/null
    focus_window
    [ "$(printf '%s\n' "$listed" | wc -l)" -eq 2 ] && printf '%s\n' "$listed" | grep -q $'\tbomb\t'
}
step_clients_and_rates_from_the_view_menu() {
    # View > Clients and Rates... by its access keys: a rule typed there, saved with Return, is
    # kept in velloran.ini.
    local ini=$XDG_CONFIG_HOME/velloran.ini
    focus_window && keys alt+v c
    wait_for_window "Clients and Rates" >/dev/null || return 1
    keys alt+a
    xdotool type --delay 40 "Acme" && keys Tab
    xdotool type --delay 40 "summary:workshop" && keys Tab
    xdotool type --delay 40 "85,50" && keys Return
    wait_until_gone "Clients and Rates" || return 1
    grep -qxF '1\client=Acme' "$ini" && grep -qxF '1\filter=summary:workshop' "$ini" &&
        grep -qxF '1\rate=8550' "$ini"
}
step_selection_sums_with_rules() {
    # Rules written into velloran.ini are read when a timesheet is asked for; they take the
    # place of those kept by an earlier step.
    sed -i '/^\[billing_rules\]/,/^\[/{/^\[billing_rules\]/d;/^\[/!d}' "$XDG_CONFIG_HOME/velloran.ini"
    printf '%s\n' '[billing_rules]' '1\client=Berlin' '1\filter=berlin' '1\rate=8500' \
        '1\currency=EUR' '1\rounding=15:up' '2\client=Workshops' '2\filter=workshop' \
        '2\rate=10000' '2\currency=EUR' '2\minimumMinutes=120' 'size=2' \
        >>"$XDG_CONFIG_HOME/velloran.ini"
    focus_window && keys ctrl+p
    wait_for_window "Print Timesheet" >/dev/null && keys Escape && wait_until_gone "Print Timesheet" ||
        return 1
    # By summary the call is the fourth row, the workshop after it: 75 min at 85,00 and the
    # 120 min minimum at 100,00.
    click "${row1[0]}" $((row1[1] + 3 * 22)) && keys shift+Down
    # A click on the status line gives it the keyboard; Ctrl+A and Ctrl+C copy its text (the
    # rows stay selected).
    forget_clipboard && focus_window && keys ctrl+a ctrl+c
    [ "$(clipboard)" = "2 of 5 events selected · 2,75 hours · 3,25 billable · 306,25 EUR" ]
}
step_ctrl_q_quits() {
    # A second window on a copy of the calendar; Ctrl+Q ends its program at once, as a quit.
    local copy=$XDG_CONFIG_HOME/quit.ics quit_pid quit_window
    cp "$calendar" "$copy"
    "$program" "$copy" &
    quit_pid=$!
    quit_window=$(wait_for_window quit.ics) || { kill "$quit_pid"; return 1; }
    xdotool mousemove --window "$quit_window" 100 443 click 1 && sleep 0.3
    keys ctrl+q
    for _ in $(seq 50); do
        kill -0 "$quit_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$quit_pid" 2>/dev/null && { kill "$quit_pid"; return 1; }
    wait "$quit_pid" || return 1
    focus_window
    [ "$(sed -n 1p "$XDG_CONFIG_HOME/ics-prefs.ini")" = "1.1.1.1.1.1.1.1.1.1.1" ]
}
step_ctrl_w_quits_and_saves() {
    focus_window && keys ctrl+w
    for _ in $(seq 50); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$app_pid" 2>/dev/null || return 1
    wait "$app_pid" || return 1
    # The sort by Summary (shown column 5) was saved.
    [ "$(sed -n 3p "$XDG_CONFIG_HOME/ics-prefs.ini")" = "5.4" ]
}

steps=(open copy_one_row copy_all_rows selection_follows_sort filter_from_the_keyboard
    filter_sees_hidden_columns picker_escape_keeps_the_date picker_from_the_keyboard totals_copy_and_close tab_leaves_the_table excel_from_the_file_menu open_cancelled open_url_refused
    reload_reads_again timesheet_from_the_file_menu preferences_escape about_close edit_on_read_only_field edit_on_check_box
    undo_after_label_click zone_bomb_opens clients_and_rates_from_the_view_menu
    selection_sums_with_rules ctrl_q_quits ctrl_w_quits_and_saves)
passed=0
failed=0
for step in "${steps[@]}"; do
    if "step_$step" && { [ "$step" = ctrl_w_quits_and_saves ] || kill -0 "$app_pid" 2>/dev/null; }; then
        echo "ok: $step"
        passed=$((passed + 1))
    else
        echo "FAIL: $step"
        failed=$((failed + 1))
        import -window root "$failure_shot" 2>/dev/null && echo "screenshot: $failure_shot"
        kill -0 "${app_pid:-}" 2>/dev/null || break
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
