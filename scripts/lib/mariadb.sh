# A throwaway MariaDB server on 127.0.0.1 for the tests and for trying the MySQL export: its own
# data dir, socket and port, no option files read, and never the system's server or port 3306.
# Sourced, also under set -eu; the packages are VELLORAN_MYSQL_PACKAGES of deps.sh.
# start_mariadb creates the database velloran_test with its tables and the account velloran, and
# exports VELLORAN_MYSQL_HOST, _PORT, _USER, _PASSWORD and _DATABASE; stop_mariadb stops the
# server by its process id and removes its directory.

MARIADB_DIR=""
MARIADB_PID=""

# A port in a high range that nothing answers on; mariadbd itself reports a clash we cannot see.
mariadb_pick_port() {
    local port
    for _ in $(seq 50); do
        port=$((20000 + RANDOM % 30000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || {
            echo "$port"
            return 0
        }
    done
    return 1
}

# The database, the account and the tables the tests use. Backticks quote names that need it.
mariadb_setup_sql() {
    local password=$1
    cat <<SQL
-- Root without a password stays on the private socket: no other local user reaches it by TCP.
DELETE FROM mysql.global_priv WHERE User = 'root' AND Host <> 'localhost';
FLUSH PRIVILEGES;
CREATE DATABASE velloran_test CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER 'velloran'@'%' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON velloran_test.* TO 'velloran'@'%';
-- The same rights under another name, for a test that cuts this account's connections.
CREATE USER 'velloran_cut'@'%' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON velloran_test.* TO 'velloran_cut'@'%';
-- A test makes the server refuse prepared statements for a moment (SET GLOBAL), to see a query
-- fail after connecting. A throwaway server on the loopback only.
GRANT SUPER ON *.* TO 'velloran'@'%';
USE velloran_test;
CREATE TABLE work_entries (
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    summary VARCHAR(200) NULL,
    start_at DATETIME NULL,
    hours DECIMAL(10,2) NULL,
    line_no INT NULL,
    description TEXT NULL,
    unit VARCHAR(10) NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE no_key (
    note VARCHAR(100) NULL,
    code VARCHAR(20) NOT NULL UNIQUE,
    amount DECIMAL(10,2) NULL,
    logged DATETIME NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE only_key (
    project INT NOT NULL,
    day DATE NOT NULL,
    PRIMARY KEY (project, day)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
CREATE TABLE \`work log\` (
    \`from\` DATETIME NULL,
    id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    \`note\`\`s\` TEXT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
SQL
}

mariadb_ping() {
    mariadb-admin --no-defaults --protocol=socket --socket="$MARIADB_DIR/sock" --user=root \
        --connect-timeout=2 ping >/dev/null 2>&1
}

# Everything of the server lives in a new private temporary directory, MARIADB_DIR; in memory
# where there is /dev/shm, since creating the system tables syncs to disk about a thousand
# times (a second instead of four).
start_mariadb() {
    local user password port started base=${TMPDIR:-/tmp}
    user=$(id -un)
    [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
    MARIADB_DIR=$(mktemp -d "$base/velloran-mariadb.XXXXXX")
    mkdir -p "$MARIADB_DIR/data" "$MARIADB_DIR/tmp"
    password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
    mariadb_setup_sql "$password" >"$MARIADB_DIR/setup.sql"
    started=${EPOCHREALTIME/./}
    # --no-defaults must come first. Root logs in without a password, through the socket only.
    # --rpm keeps the script off the installed server's files: with --user it would otherwise
    # change the owner of the system's PAM helper directory.
    if ! mariadb-install-db --no-defaults --rpm --auth-root-authentication-method=normal \
        --datadir="$MARIADB_DIR/data" --user="$user" --skip-test-db --skip-name-resolve \
        --innodb-log-file-size=8M >"$MARIADB_DIR/install.log" 2>&1; then
        cat "$MARIADB_DIR/install.log" >&2
        echo "Could not create the MariaDB data dir" >&2
        return 1
    fi
    for _ in 1 2 3; do
        port=$(mariadb_pick_port) || break
        if mariadb_launch "$port"; then
            if ! mariadb --no-defaults --protocol=socket --socket="$MARIADB_DIR/sock" \
                --user=root <"$MARIADB_DIR/setup.sql"; then
                stop_mariadb_process
                echo "Could not set up the test database" >&2
                return 1
            fi
            export VELLORAN_MYSQL_HOST=127.0.0.1 VELLORAN_MYSQL_PORT=$port \
                VELLORAN_MYSQL_USER=velloran VELLORAN_MYSQL_PASSWORD=$password \
                VELLORAN_MYSQL_DATABASE=velloran_test
            echo "MariaDB ready on 127.0.0.1:$port after" \
                "$(((${EPOCHREALTIME/./} - started) / 1000)) ms"
            return 0
        fi
        # Not up: most likely the port was taken meanwhile; try another one.
        stop_mariadb_process
    done
    cat "$MARIADB_DIR/error.log" >&2 2>/dev/null || true
    echo "Could not start MariaDB" >&2
    return 1
}

# Starts mariadbd on MARIADB_DIR's data and the given port and waits until it answers.
mariadb_launch() {
    local port=$1
    mariadbd --no-defaults --datadir="$MARIADB_DIR/data" --tmpdir="$MARIADB_DIR/tmp" \
        --socket="$MARIADB_DIR/sock" --pid-file="$MARIADB_DIR/mariadbd.pid" \
        --port="$port" --bind-address=127.0.0.1 --user="$(id -un)" --skip-name-resolve \
        --log-error="$MARIADB_DIR/error.log" --skip-log-bin \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=32M --innodb-log-file-size=8M \
        </dev/null >/dev/null 2>&1 &
    MARIADB_PID=$!
    for _ in $(seq 300); do
        mariadb_ping && return 0
        kill -0 "$MARIADB_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Stops the server and starts it again on the same data and port, as after a restart of the
# machine: what was committed is there again.
restart_mariadb() {
    stop_mariadb_process
    mariadb_launch "$VELLORAN_MYSQL_PORT"
}

# A clean shutdown takes well under a second; one that hangs is ended after 30 seconds.
stop_mariadb_process() {
    [ -n "$MARIADB_PID" ] || return 0
    kill "$MARIADB_PID" 2>/dev/null || true
    for _ in $(seq 300); do
        kill -0 "$MARIADB_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$MARIADB_PID" 2>/dev/null || true
    wait "$MARIADB_PID" 2>/dev/null || true
    MARIADB_PID=""
}

stop_mariadb() {
    stop_mariadb_process
    [ -n "$MARIADB_DIR" ] && rm -rf "$MARIADB_DIR"
    MARIADB_DIR=""
    return 0
}
