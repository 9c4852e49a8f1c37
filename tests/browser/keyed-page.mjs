// The page file the hub hands the browser's opener at start-up, in headless
// Chromium: opened from the file, the browser lands on the status page,
// which has taken the set-up key (kept for the session, out of the address
// bar), and the file is not left in the tab's history.
//
// Usage: node keyed-page.mjs <page file> <status page URL> <set-up key>
// Exit status 0 when every check holds; each failed check is one line on
// standard error.
import { pathToFileURL } from 'node:url';
import { DESKTOP, runInChromium } from './chromium-run.mjs';

const [file, url, setupKey] = process.argv.slice(2);

await runInChromium(DESKTOP, async (page, expect) => {
  const before = await page.evaluate(() => history.length);
  await page.goto(pathToFileURL(file).href, { waitUntil: 'commit' });
  await page.waitForURL(url, { waitUntil: 'load' });
  const [address, kept, entries] = await page.evaluate(() =>
    [location.href, sessionStorage.getItem('brenvik-sc-hub.setup-key'), history.length]);
  expect(address === url, `the address bar shows "${address}"`);
  expect(kept === setupKey, 'the set-up key is kept for the session');
  expect(entries === before + 1, `the history grew from ${before} to ${entries} entries: the page file stayed in it`);
  expect((await page.title()) === 'Brenvik BACnet SC Hub status', `title "${await page.title()}"`);
});
