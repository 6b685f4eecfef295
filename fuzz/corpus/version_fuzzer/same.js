document.write('v4.5');
