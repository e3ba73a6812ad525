// Local times as the zh-CN locale writes them on a 24-hour clock.

const pad = (n: number) => String(n).padStart(2, '0');

/** Hours and minutes, e.g. "09:30". */
export function timeOfDay(now = new Date()): string {
  return `${pad(now.getHours())}:${pad(now.getMinutes())}`;
}

/** Year/month/day and the time, e.g. "2026/3/7 09:05:02". */
export function localDateTime(now = new Date()): string {
  const date = `${now.getFullYear()}/${now.getMonth() + 1}/${now.getDate()}`;
  return `${date} ${pad(now.getHours())}:${pad(now.getMinutes())}:${pad(now.getSeconds())}`;
}
