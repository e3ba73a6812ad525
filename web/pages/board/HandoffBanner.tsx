import { Icons } from '../../kit/Icons';

export function HandoffBanner({ active }: { active: boolean }) {
  if (!active) return null;
  return (
    <div className="bd-handoff">
      <Icons.Check size={16} />
      需求已确认 · 已承接至执行看板（由真实事件驱动）
    </div>
  );
}
