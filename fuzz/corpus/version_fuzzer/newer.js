document.write('v4.6');
