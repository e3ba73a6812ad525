import { clamp } from '../../lib/clamp';
/** The engine hints the form offers; the empty value lets the platform infer one from the goal. */
export const ENGINE_CHOICES = [
  { value: '', label: '自动推断（按需求描述）' },
  { value: 'engine_b_codegen', label: '代码生成 · 小程序/网站/桌面端/跨软件协同（可独立运行工程）' },
  { value: 'engine_a_lowcode', label: '企业内部工具 · 审批/看板/报表（产出可编辑低代码配置）' },
  { value: 'engine_c_brick', label: '简单能力 · 天气/汇率/通知（复用现成积木能力）' },
] as const;

export const MAX_TASKS_LIMIT = 8;

/** The typed task limit held within 1..8; an empty or unreadable field gives 1. */
export function clampMaxTasks(typed: string): number {
  const value = Math.trunc(Number(typed));
  if (!typed.trim() || !Number.isFinite(value)) return 1;
  return clamp(value, 1, MAX_TASKS_LIMIT);
}
