// The status page keeps itself current: once the page has loaded it prints
// "READY"; the test then connects a device, which the page must show within
// one refresh ("SHOWN"); the test then stops the hub, and the page must say
// that the hub is not answering. Screenshots of both states.
//
// Usage: node status-refresh.mjs <status page URL> <screenshot of the live page> <screenshot of the offline page>
// Exit status 0 when every check holds; each failed check is one line on
// standard error.
import { runInChromium } from './chromium-run.mjs';

const [url, liveShot, offlineShot] = process.argv.slice(2);

await runInChromium({ width: 1280, height: 900 }, async (page, expect, watch) => {
  await page.goto(url, { waitUntil: 'load' });
  const before = await page.locator('#devices tbody tr').count();
  expect(before === 0, `${before} devices before any connected`);
  expect((await page.locator('#devices p.muted').innerText()).startsWith('None. Devices dial '),
         'the page says that no device is connected');
  console.log('READY');

  // The first refresh comes 5 s after the load, the next 5 s after that.
  await page.locator('#devices tbody tr[data-sig]').first().waitFor({ timeout: 20000 });
  const status = await page.locator('#devices tbody tr td').first().innerText();
  expect(['connected', 'TLS only'].includes(status.trim()), `the device's status "${status}"`);
  const updated = await page.locator('#updated').innerText();
  expect(updated.startsWith('updated '), `the refresh time "${updated}"`);
  const connections = await page.locator('tr[data-row="connections"] td').innerText();
  expect(connections.startsWith('1 / '), `connections row "${connections}"`);
  expect(await page.locator('#offline').evaluate((node) => node.classList.contains('hide')),
         'no offline notice while the hub answers');
  await page.screenshot({ path: liveShot, fullPage: true });
  console.log('SHOWN');
  watch.quiet = true;

  // Two failed polls in a row show the notice.
  await page.locator('#offline:not(.hide)').waitFor({ timeout: 40000 });
  const detail = await page.locator('#offline-detail').innerText();
  expect(detail.startsWith('No answer since '), `offline detail "${detail}"`);
  const shownDevices = await page.locator('#devices tbody tr').count();
  expect(shownDevices === 1, 'the last figures stay on the page');
  await page.screenshot({ path: offlineShot, fullPage: true });
});
