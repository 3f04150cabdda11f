/* jQuery stand-in for the sample package */
var $ = function (s) { return { html: function () {} }; };
