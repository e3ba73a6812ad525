// Problem feedback: report a problem with screenshots, follow its state; administrators answer.
import { cutText } from '../../lib/cutText';
import { useApp } from '../../state/AppStore';
import { FeedbackDetail } from './FeedbackDetail';
import { useFeedbackDetail } from './FeedbackDetailState';
import { FeedbackForm } from './FeedbackForm';
import { FeedbackHeading } from './FeedbackHeading';
import { useFeedbackForm } from './FeedbackFormState';
import { FeedbackList } from './FeedbackList';
import { useFeedbackLoad } from './FeedbackLoad';
import { FeedbackStatusTiles } from './FeedbackStatusTiles';

const ADMIN_ROLES = ['tenant_admin', 'platform_admin'];

export function FeedbackPage() {
  const { user } = useApp();
  const isAdmin = ADMIN_ROLES.includes(user?.role ?? 'member');
  const lists = useFeedbackLoad();
  const form = useFeedbackForm(lists.reload);
  const detail = useFeedbackDetail(lists.setListMsg, lists.reload);

  return (
    <div className="feedback-page" style={{ height: '100%', overflowY: 'auto' }}>
      <FeedbackHeading icon="Chat" title="问题反馈">
        遇到问题或有改进建议，填写后提交；管理员会在记录中回复处理结果。
      </FeedbackHeading>
      <FeedbackStatusTiles overview={lists.overview} />
      {lists.listMsg && (
        <div
          role="alert"
          className="wrap-any"
          style={{ color: 'var(--danger)', fontSize: 13, marginBottom: 12 }}
        >
          {cutText(lists.listMsg)}
        </div>
      )}
      {detail.open ? (
        <FeedbackDetail feedback={detail.open} isAdmin={isAdmin} detail={detail} />
      ) : (
        <>
          <FeedbackForm form={form} />
          <FeedbackList
            items={lists.items}
            loading={lists.loading}
            failed={lists.failed}
            onOpen={detail.openReport}
          />
        </>
      )}
    </div>
  );
}
