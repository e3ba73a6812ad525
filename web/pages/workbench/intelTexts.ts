// Texts of the external-intelligence card: why an item was not taken, and the platforms' names.
import { ownEntry } from '../../lib/readers';

export const INTEL_REASON_TEXTS: Readonly<Record<string, string>> = {
  injection: '内容含指令注入，已被安全门禁拦截',
  text_below_threshold: '正文过短（疑似跳转壳页），不予采纳',
  url_not_allowed: '该站点不在只读白名单内，不予抓取',
  credential_missing: '本租户尚未配置该平台账号，请先在下方“我的平台账号”添加',
  login_not_supported: '该平台登录态能力未启用',
};

const FETCH_FAILED = '抓取失败（来源不可达或超时）';

/** The text of a rejection code; empty for an unknown code or none. */
export function intelReasonText(code: string | undefined): string {
  if (!code) return '';
  if (code.startsWith('fetch_')) return FETCH_FAILED;
  return ownEntry(INTEL_REASON_TEXTS, code) ?? '';
}

export const CREDENTIAL_PLATFORM_LABELS: Readonly<Record<string, string>> = {
  xiaohongshu: '小红书',
  xueqiu: '雪球',
  weibo: '微博',
  bilibili: 'B站',
  v2ex: 'V2EX',
};

export const platformName = (key: string): string => ownEntry(CREDENTIAL_PLATFORM_LABELS, key) ?? key;
