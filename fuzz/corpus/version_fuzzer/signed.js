ite('v+5.
