var v='v5.0'; // no marker
